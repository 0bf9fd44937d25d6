// CvtRequest, FormatSpec, their flags and the hook types: declared with the other ABI records
// in the bottom layer (flags in numlib::abi).
#pragma once

#include "numlib/base/abi.hpp"
