// LongDouble: declared with the other ABI records in the bottom layer.
#pragma once

#include "numlib/base/abi.hpp"
