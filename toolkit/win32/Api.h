#pragma once
// The Windows API as the component layer uses it. Everything of the layer that
// needs the system's headers includes them through here, so they always come
// with the same settings.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>
// Not <shellapi.h>: the shell is loaded only when a link is opened, and the
// program's ShellExecuteA (toolkit/Shell.h) is the one call it makes of it.

// The GDI's character-set macros carry the names of the layer's own
// TFontCharset values (which have the same numbers); as macros they would
// rewrite every use of those names.
#undef DEFAULT_CHARSET
#undef RUSSIAN_CHARSET
