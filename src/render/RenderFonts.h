#pragma once

namespace render {

// Maps the face names the program asks for (宋体, 黑体, 隶书) onto the
// installed CJK families. Call once after the Qt application object exists
// and before anything measures or draws text: the window, the command line's
// offscreen rendering and printing all ask for these names.
void InstallFontSubstitutions();

}  // namespace render
