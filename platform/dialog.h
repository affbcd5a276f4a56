// Modal dialogs.
//
// Promises:
// - DialogBoxIndirectParamW builds a dialog from a template (dialog units converted to
//   pixels through the dialog font: x * averageWidth / 4, y * height / 8), sends
//   WM_INITDIALOG to its procedure with the parameter, and runs a nested message loop until
//   EndDialog; it then returns EndDialog's result. Meanwhile the messages of other windows
//   (timers, posted messages, paint) are still dispatched to their procedures.
// - A stylus press on a push button sends WM_COMMAND with the button's id to the dialog
//   procedure; Enter sends IDOK; other input is ignored while the dialog is open.
// - The dialog is drawn on a surface of its own shown over the main window, so drawing into
//   the main window never covers it. When it closes, its owner window is invalidated.
// - GetDlgItem gives a control's window; SetDlgItemTextW sets its text; ShowWindow and
//   UpdateWindow work on the dialog and its controls.
#pragma once

#include "platform/resource_catalog.h"
#include "platform/types.h"

using LPCDLGTEMPLATEW = const DLGTEMPLATEW*;

std::intptr_t DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW tmpl, HWND owner,
                                      DLGPROC procedure, LPARAM param);
BOOL EndDialog(HWND dialog, std::intptr_t result);
HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
