; The Windows installer, made by tools/windows-build with makensis
; (cmake/windows.cmake gives the names):
;   makensis -DVERSION=1.0.0 -DPUBLISHER=<name> -DLICENCE=MIT -DSTAGE=<the zip's files>
;            -DFILES=<lists> -DICON=<.ico> -DOUTFILE=<setup.exe> installer.nsi
; where FILES is a folder with install.nsh and uninstall.nsh, the lines that
; install and remove each of the zip's files (so that the uninstaller takes
; away exactly what was installed and nothing of the player's).
;
; With administrator rights it installs for every user into Program Files,
; without them for the player alone into their own programs folder; a
; Start-menu shortcut, the entry in the installed programs (its size and
; version) and the uninstaller come with it. /S installs and uninstalls
; with no question; the player's settings (%APPDATA%\quibbletronix) stay
; unless the player asks for them to go.
; A 64-bit installer for the 64-bit game: it writes the 64-bit view of
; the registry and knows Program Files as the 64-bit programs' folder.
Target amd64-unicode
SetCompressor /SOLID lzma

!define NAME "Quibbletronix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define SETTINGS_DIR "quibbletronix"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_INSTDIR "${NAME}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_NOUNINSTALL  ; the uninstaller finds its own mode below
!include MultiUser.nsh
!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

Name "${NAME}"
OutFile "${OUTFILE}"
BrandingText "${NAME} ${VERSION}"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quibbletronix.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\readme.txt"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}, ${LICENCE} licence"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  StrCpy $0 $INSTDIR  ; /D=FOLDER on the command line, which MultiUser would replace
  !insertmacro MULTIUSER_INIT
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Section "Install"
  SetOutPath "$INSTDIR"
  !include "${FILES}/install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetOutPath "$INSTDIR"  ; the shortcut starts the game in its own folder
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\quibbletronix.exe" "" "$INSTDIR\quibbletronix.exe" 0

  ; SHCTX is HKLM for every user, HKCU for the player alone (MultiUser).
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quibbletronix.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0  ; in KiB
SectionEnd

; Installed for the player alone when the player's own hive has the entry
; for this folder; otherwise for every user.
Function un.onInit
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext current
  ${Else}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !include "${FILES}/uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"  ; only when empty: what the player put there stays
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"

  ; The settings are each player's own, in their roaming folder.
  SetShellVarContext current
  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
    "Remove your ${NAME} settings too ($APPDATA\${SETTINGS_DIR})?" /SD IDNO IDNO keep
    Delete "$APPDATA\${SETTINGS_DIR}\settings.ini"
    RMDir "$APPDATA\${SETTINGS_DIR}"
  keep:
SectionEnd
