/* Reads the VERSIONINFO resource of each file named on the command line back through the
   system's own reader (GetFileVersionInfo, VerQueryValue) and checks it against the project
   version: the fixed file and product versions, the version strings, the product name, the
   original file name, a description. Prints one line a file; exits 1 on any mismatch. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

/* Looks in one string table only, US English (0x0409) with the Unicode code page (0x04B0), so
   strings stored under another table read as missing. The pointer returned lies inside info and is
   good only until that block is freed. */
static const char *text(void *info, const char *key) {
  char path[128];
  char *value = NULL;
  UINT len = 0;
  snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", key);
  /* A missing string becomes "" and not null, so callers can pass the result straight to strcmp or
     read its first character. */
  if (!VerQueryValueA(info, path, (void **)&value, &len) || len == 0) return "";
  return value;
}

static int check(const char *file, const char *version, unsigned major, unsigned minor, unsigned patch) {
  DWORD handle = 0, size = GetFileVersionInfoSizeA(file, &handle);
  void *info;
  VS_FIXEDFILEINFO *fixed = NULL;
  UINT len = 0;
  const char *base = strrchr(file, '/');
  const char *base2 = strrchr(file, '\\');
  int ok = 1;
  /* The later separator wins: "out/bin\a.dll" gives "a.dll", and a path with neither is used
     whole. */
  if (base2 > base) base = base2;
  base = base ? base + 1 : file;
  if (size == 0) {
    printf("%s: no version resource\n", file);
    return 0;
  }
  info = malloc(size);
  /* The tests run in order, so a failed allocation is never read into; free accepts the null it
     leaves. */
  if (!info || !GetFileVersionInfoA(file, handle, size, info) || !VerQueryValueA(info, "\\", (void **)&fixed, &len)) {
    printf("%s: unreadable version resource\n", file);
    free(info);
    return 0;
  }
  /* Each DWORD packs two 16-bit parts: 1.2.3 needs MS 0x00010002 and LS 0x00030000, the fourth
     part being 0. The product version is only compared with the file version, which ties it to the
     same numbers. */
  if (fixed->dwFileVersionMS != ((major << 16) | minor) || fixed->dwFileVersionLS != (patch << 16) ||
      fixed->dwProductVersionMS != fixed->dwFileVersionMS || fixed->dwProductVersionLS != fixed->dwFileVersionLS) {
    printf("%s: fixed version %lu.%lu.%lu.%lu, expected %u.%u.%u.0\n", file, (unsigned long)(fixed->dwFileVersionMS >> 16),
           (unsigned long)(fixed->dwFileVersionMS & 0xFFFF), (unsigned long)(fixed->dwFileVersionLS >> 16),
           (unsigned long)(fixed->dwFileVersionLS & 0xFFFF), major, minor, patch);
    /* Checking goes on after a mismatch, so one run shows every group that differs. */
    ok = 0;
  }
  if (strcmp(text(info, "FileVersion"), version) != 0 || strcmp(text(info, "ProductVersion"), version) != 0) {
    printf("%s: version strings \"%s\", \"%s\", expected \"%s\"\n", file, text(info, "FileVersion"),
           text(info, "ProductVersion"), version);
    ok = 0;
  }
  /* The file name is compared without regard to case, the product name exactly; the description
     only has to be non-empty. */
  if (strcmp(text(info, "ProductName"), "numlib") != 0 || _stricmp(text(info, "OriginalFilename"), base) != 0 ||
      text(info, "FileDescription")[0] == '\0') {
    printf("%s: product \"%s\", original file name \"%s\", description \"%s\"\n", file, text(info, "ProductName"),
           text(info, "OriginalFilename"), text(info, "FileDescription"));
    ok = 0;
  }
  if (ok) printf("%s: %s, %s, \"%s\"\n", base, text(info, "ProductName"), text(info, "FileVersion"), text(info, "FileDescription"));
  free(info);
  return ok;
}

int main(int argc, char **argv) {
  unsigned major, minor, patch;
  int i, ok = 1;
  if (argc < 3 || sscanf(argv[1], "%u.%u.%u", &major, &minor, &patch) != 3) {
    fprintf(stderr, "usage: version_info MAJOR.MINOR.PATCH FILE...\n");
    return 2;
  }
  /* &= still calls check after an earlier failure, where && would skip the remaining files. */
  for (i = 2; i < argc; ++i) ok &= check(argv[i], argv[1], major, minor, patch);
  return ok ? 0 : 1;
}
