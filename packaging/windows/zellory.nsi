; The Windows installer: puts zellory.exe under Program Files, a shortcut in
; the Start menu and an entry in the list of installed programs, and writes an
; uninstaller that takes all three away again. The program itself writes
; nothing anywhere; only this installer and its uninstaller touch the
; registry.
;
; Built by the Windows build (packaging/windows/Installer.cmake), which passes
; everything that comes from the project's single definitions:
;
;   makensis -DZELLORY_NAME=Zellory -DZELLORY_VERSION=2.2.0.0
;            -DZELLORY_PUBLISHER=... -DZELLORY_DESCRIPTION=...
;            -DZELLORY_EXE=path/zellory.exe -DZELLORY_ICON=path/icon.ico
;            -DZELLORY_OUTFILE=path/zellory-2.2.0.0-setup.exe zellory.nsi
;
; Run it with /S for a silent install (and /D=DIR, last, for another folder);
; the uninstaller takes /S too.

Unicode true
SetCompressor /SOLID lzma
; The same bytes from the same inputs: no build time in the headers.
SetDateSave off

!macro ZelloryRequire NAME
  !ifndef ${NAME}
    !error "${NAME} is not defined; the Windows build passes it to makensis"
  !endif
!macroend
!insertmacro ZelloryRequire ZELLORY_NAME
!insertmacro ZelloryRequire ZELLORY_VERSION
!insertmacro ZelloryRequire ZELLORY_PUBLISHER
!insertmacro ZelloryRequire ZELLORY_DESCRIPTION
!insertmacro ZelloryRequire ZELLORY_EXE
!insertmacro ZelloryRequire ZELLORY_ICON
!insertmacro ZelloryRequire ZELLORY_OUTFILE

!define EXE_NAME "zellory.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${ZELLORY_NAME}"
!define SHORTCUT "$SMPROGRAMS\${ZELLORY_NAME}.lnk"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

Name "${ZELLORY_NAME} ${ZELLORY_VERSION}"
OutFile "${ZELLORY_OUTFILE}"
; A 32-bit program: $PROGRAMFILES is "Program Files (x86)" on 64-bit Windows.
InstallDir "$PROGRAMFILES\${ZELLORY_NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; Program Files and the machine's list of programs need an administrator.
RequestExecutionLevel admin
ManifestDPIAware true
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The installer's own version record carries the program's version.
VIProductVersion "${ZELLORY_VERSION}"
VIFileVersion "${ZELLORY_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${ZELLORY_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${ZELLORY_VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${ZELLORY_VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${ZELLORY_NAME} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${ZELLORY_PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${ZELLORY_PUBLISHER}"
VIAddVersionKey /LANG=1033 "Comments" "${ZELLORY_DESCRIPTION}"

; The program's coin icon for the installer and the uninstaller alike.
!define MUI_ICON "${ZELLORY_ICON}"
!define MUI_UNICON "${ZELLORY_ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE_NAME}"
!define MUI_FINISHPAGE_NOREBOOTSUPPORT
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${ZELLORY_EXE}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; Straight in the Start menu's programs, not in a folder of its own: one
  ; program, one shortcut. Its icon is the program's own (index 0, the coins).
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0 SW_SHOWNORMAL "" \
    "${ZELLORY_DESCRIPTION}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${ZELLORY_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${ZELLORY_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${ZELLORY_PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME},0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the folder holds, in kilobytes, as the list of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\${EXE_NAME}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: a folder the user chose may hold other things.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The uninstaller runs from a copy of itself in a folder of its own among
  ; the user's temporary files, and leaves both to be deleted at the next
  ; restart, the folder first, while the copy is still in it, so the folder
  ; would stay behind. Ask for the copy to go first and then the folder.
  ${GetFileName} "$EXEDIR" $0
  StrCpy $0 $0 4
  ${If} $0 == "~nsu"
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
  ${EndIf}
SectionEnd
