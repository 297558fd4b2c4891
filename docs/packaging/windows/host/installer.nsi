; The Windows installer of reversi, built on Linux with makensis:
;   makensis -DVERSION=1.0.0 -DTREE=<the Windows tree> -DTEXTS=<the texts, with CRLF>
;            -DOUTFILE=<setup.exe> installer.nsi
; For the current user only (no administrator rights): the tree into
; %LOCALAPPDATA%\Programs\Reversi, its bin folder on the user's PATH, a
; Start-menu folder with a command prompt (reversi help shown), the web page
; and the uninstaller.  /S installs and uninstalls silently.  Uninstalling
; refuses while the installed programs run (they could not be removed);
; Bramble's own settings (in the registry, its own) stay.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${StrRep}
${UnStrRep}

!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Reversi"
!define BIN "$INSTDIR\bin"
!define PUBLISHER "The Reversi developers"

Name "Reversi ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Reversi"
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Reversi"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Reversi ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "See THIRD-PARTY-NOTICES.txt"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Reversi"
  SetOutPath "${BIN}"
  File "${TREE}\bin\reversi.exe"
  File "${TREE}\bin\reversi-worker.exe"
  File "${TREE}\bin\reversi-worker-i686.exe"
  File "${TEXTS}\reversi-web.cmd"
  SetOutPath "$INSTDIR\plugins"
  File "${TREE}\plugins\*.rvs"
  File "${TREE}\plugins\*.zug"
  SetOutPath "$INSTDIR\plugins\i686"
  File "${TREE}\plugins\i686\*.rvs"
  File "${TREE}\plugins\i686\*.zug"
  SetOutPath "$INSTDIR"
  File "${TEXTS}\README.txt"
  File "${TEXTS}\THIRD-PARTY-NOTICES.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Reversi"
  ; A console in the install folder with the overview shown: reversi.exe is
  ; a command-line program, which a double click would start and end at once.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Reversi\Reversi command prompt.lnk" "$SYSDIR\cmd.exe" \
    '/k "${BIN}\reversi.exe" help' "${BIN}\reversi.exe" 0
  CreateShortcut "$SMPROGRAMS\Reversi\Reversi web page.lnk" "${BIN}\reversi-web.cmd" "" \
    "${BIN}\reversi.exe" 0
  CreateShortcut "$SMPROGRAMS\Reversi\Uninstall Reversi.lnk" "$INSTDIR\Uninstall.exe"

  ; The user's PATH gets the bin folder once.
  ReadRegStr $0 HKCU "Environment" "Path"
  ${If} $0 == ""
    WriteRegExpandStr HKCU "Environment" "Path" "${BIN}"
  ${Else}
    StrCpy $1 ";$0;"
    ${StrRep} $2 $1 ";${BIN};" ";"
    ${If} $2 == $1
      WriteRegExpandStr HKCU "Environment" "Path" "$0;${BIN}"
    ${EndIf}
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=1000

  WriteRegStr HKCU "${KEY}" "DisplayName" "Reversi ${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "${PUBLISHER}"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${KEY}" "EstimatedSize" "$0"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "${BIN}\reversi.exe"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

; $R0: the first of the installed programs that runs ("" when none does).  A
; program's file that runs cannot be opened for writing.
!macro FindRunning NAME
  ${If} $R0 == ""
  ${AndIf} ${FileExists} "${BIN}\${NAME}"
    ClearErrors
    FileOpen $R1 "${BIN}\${NAME}" a
    ${If} ${Errors}
      StrCpy $R0 "${NAME}"
    ${Else}
      FileClose $R1
    ${EndIf}
  ${EndIf}
!macroend

!macro FindRunningPrograms
  StrCpy $R0 ""
  !insertmacro FindRunning reversi.exe
  !insertmacro FindRunning reversi-worker.exe
  !insertmacro FindRunning reversi-worker-i686.exe
!macroend

; Nothing is removed while a program runs: its file would stay, with no
; uninstaller left to remove it.  Silently (/S): status 2 at once.
Function un.onInit
  retry:
  !insertmacro FindRunningPrograms
  ${If} $R0 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Reversi is running ($R0 in ${BIN}).$\r$\nEnd it (close its window; Ctrl-C stops reversi serve), then choose Retry." \
      /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "${BIN}\reversi.exe"
  Delete "${BIN}\reversi-worker.exe"
  Delete "${BIN}\reversi-worker-i686.exe"
  ; One started since: everything else stays, the uninstaller too.
  ${If} ${FileExists} "${BIN}\reversi.exe"
  ${OrIf} ${FileExists} "${BIN}\reversi-worker.exe"
  ${OrIf} ${FileExists} "${BIN}\reversi-worker-i686.exe"
    MessageBox MB_OK|MB_ICONSTOP \
      "Reversi started again meanwhile: end it, then uninstall again." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "${BIN}\reversi-web.cmd"
  RMDir "${BIN}"
  Delete "$INSTDIR\plugins\i686\*.rvs"
  Delete "$INSTDIR\plugins\i686\*.zug"
  RMDir "$INSTDIR\plugins\i686"
  Delete "$INSTDIR\plugins\*.rvs"
  Delete "$INSTDIR\plugins\*.zug"
  RMDir "$INSTDIR\plugins"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only if empty: files the user put there stay.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Reversi\Reversi command prompt.lnk"
  Delete "$SMPROGRAMS\Reversi\Reversi web page.lnk"
  Delete "$SMPROGRAMS\Reversi\Uninstall Reversi.lnk"
  RMDir "$SMPROGRAMS\Reversi"

  ; The bin folder off the user's PATH, wherever it stands in it.
  ReadRegStr $0 HKCU "Environment" "Path"
  StrCpy $1 ";$0;"
  ${UnStrRep} $1 $1 ";${BIN};" ";"
  ; Without the separators added above.
  StrCpy $1 $1 "" 1
  StrCpy $1 $1 -1
  ${If} $1 == ""
    DeleteRegValue HKCU "Environment" "Path"
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $1
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=1000

  DeleteRegKey HKCU "${KEY}"
SectionEnd
