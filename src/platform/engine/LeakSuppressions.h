#pragma once
// The leak checker's list of leaks that are not ours. Include this in the file with main(), once per program.
// - fontconfig keeps a little memory for the fonts pango asked for. Handing its caches back at exit (FcFini) is
//   not safe: pango's own font-matching threads may still be using them, and fontconfig asserts.
// - x265, which libheif uses to write HEIC pictures, keeps one small block of every encoder it opens (x265 3.5).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libx265.so\n";
}
