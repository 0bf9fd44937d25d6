// Reads the export names of a PE file (a DLL) from its export directory.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace th {
namespace {

// Loads a whole PE file and walks its headers to list names. Directory and name addresses are
// relative to the loaded image, so the section table turns them into file offsets first. Fields
// are copied out bytewise, which needs no alignment, and one running past the end reads as zero.
template <class T> T at(const std::vector<unsigned char> &b, size_t off) {
  T v{};
  if (off + sizeof(T) <= b.size()) std::memcpy(&v, b.data() + off, sizeof(T));
  return v;
}

} // namespace

// Export names (directory 0), or the names of the imported DLLs (directory 1).
std::vector<std::string> read_pe_names(const std::string &path, bool imports) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  // A file that cannot be opened leaves b empty and ends here with no names.
  if (b.size() < 0x40 || at<uint16_t>(b, 0) != 0x5A4D) return names;
  uint32_t pe = at<uint32_t>(b, 0x3C);
  if (at<uint32_t>(b, pe) != 0x00004550) return names;
  uint16_t sections = at<uint16_t>(b, pe + 6);
  uint16_t opt_size = at<uint16_t>(b, pe + 20);
  size_t opt = pe + 24;
  bool pe32plus = at<uint16_t>(b, opt) == 0x20B;
  // With pe = 0x80, opt is 0x98 and the directories start at 0xF8, or at 0x108 for PE32+.
  size_t dirs = opt + (pe32plus ? 112 : 96);
  uint32_t export_rva = at<uint32_t>(b, dirs);
  uint32_t import_rva = at<uint32_t>(b, dirs + 8);
  size_t section_table = opt + opt_size;
  auto to_offset = [&](uint32_t rva) -> size_t {
    for (uint16_t i = 0; i < sections; ++i) {
      size_t s = section_table + 40u * i;
      uint32_t va = at<uint32_t>(b, s + 12), vsize = at<uint32_t>(b, s + 8), raw = at<uint32_t>(b, s + 20);
      uint32_t rsize = at<uint32_t>(b, s + 16);
      uint32_t span = vsize > rsize ? vsize : rsize;
      // With va 0x1000 and raw 0x400, rva 0x1010 maps to offset 0x410.
      if (rva >= va && rva < va + span) return raw + (rva - va);
    }
    // Zero means no section holds the address; string_at then returns an empty name.
    return 0;
  };
  auto string_at = [&](uint32_t rva) {
    std::string n;
    for (size_t p = to_offset(rva); p && p < b.size() && b[p]; ++p) n.push_back(char(b[p]));
    return n;
  };
  if (imports) {
    // Import descriptors of 20 bytes, the name's address at +12, ended by an empty one.
    for (size_t d = to_offset(import_rva); import_rva && d + 20 <= b.size(); d += 20) {
      uint32_t name_rva = at<uint32_t>(b, d + 12);
      if (name_rva == 0) break;
      names.push_back(string_at(name_rva));
    }
    return names;
  }
  if (export_rva == 0) return names;
  size_t ed = to_offset(export_rva);
  // This counts names, not functions, so exports with only an ordinal are not listed.
  uint32_t count = at<uint32_t>(b, ed + 24);
  size_t name_table = to_offset(at<uint32_t>(b, ed + 32));
  for (uint32_t i = 0; i < count; ++i) {
    names.push_back(string_at(at<uint32_t>(b, name_table + 4u * i)));
  }
  return names;
}

} // namespace th
