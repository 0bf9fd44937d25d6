// Reads the export names of a PE file (a DLL) from its export directory.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace th {
namespace {

template <class T> T at(const std::vector<unsigned char> &b, size_t off) {
  T v{};
  if (off + sizeof(T) <= b.size()) std::memcpy(&v, b.data() + off, sizeof(T));
  return v;
}

} // namespace

std::vector<std::string> read_pe_exports(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  if (b.size() < 0x40 || at<uint16_t>(b, 0) != 0x5A4D) return names;
  uint32_t pe = at<uint32_t>(b, 0x3C);
  if (at<uint32_t>(b, pe) != 0x00004550) return names;
  uint16_t sections = at<uint16_t>(b, pe + 6);
  uint16_t opt_size = at<uint16_t>(b, pe + 20);
  size_t opt = pe + 24;
  bool pe32plus = at<uint16_t>(b, opt) == 0x20B;
  size_t dirs = opt + (pe32plus ? 112 : 96);
  uint32_t export_rva = at<uint32_t>(b, dirs);
  size_t section_table = opt + opt_size;
  auto to_offset = [&](uint32_t rva) -> size_t {
    for (uint16_t i = 0; i < sections; ++i) {
      size_t s = section_table + 40u * i;
      uint32_t va = at<uint32_t>(b, s + 12), vsize = at<uint32_t>(b, s + 8), raw = at<uint32_t>(b, s + 20);
      uint32_t rsize = at<uint32_t>(b, s + 16);
      uint32_t span = vsize > rsize ? vsize : rsize;
      if (rva >= va && rva < va + span) return raw + (rva - va);
    }
    return 0;
  };
  if (export_rva == 0) return names;
  size_t ed = to_offset(export_rva);
  uint32_t count = at<uint32_t>(b, ed + 24);
  size_t name_table = to_offset(at<uint32_t>(b, ed + 32));
  for (uint32_t i = 0; i < count; ++i) {
    size_t p = to_offset(at<uint32_t>(b, name_table + 4u * i));
    std::string n;
    while (p < b.size() && b[p]) n.push_back(char(b[p++]));
    names.push_back(n);
  }
  return names;
}

} // namespace th
