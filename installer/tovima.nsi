; Tovima's Windows installer (NSIS 3, Unicode). Built by scripts/package:
;   makensis -DVERSION=1.0.1 -DEXE=path\to\tovima.exe -DOUTFILE=out.exe [-DICON=icon.ico] tovima.nsi
;
; Installs for the current user only, without administrator rights, into the user's
; programs folder (%LOCALAPPDATA%\Programs\Tovima), with a Start Menu shortcut and an entry
; in the list of installed programs. Besides NSIS's own /S it accepts the switches the
; updater passes, "/VERYSILENT" (no window at all), "/SUPPRESSMSGBOXES" (message boxes take
; their default answer) and "/NORESTART" (never restart Windows; this installer never asks
; to), so an update installs silently. A running launcher is closed before its program file
; is replaced. The user's data folder is left alone by install and uninstall.

; The program is x86-64 only, and so is the installer (Wine without 32-bit support runs it too).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!ifndef VERSION
  !error "VERSION is required"
!endif
!ifndef EXE
  !error "EXE is required"
!endif
!ifndef OUTFILE
  !define OUTFILE "tovima-${VERSION}-setup.exe"
!endif

!define PRODUCT "Tovima"
!define PUBLISHER "Sarvint"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tovima"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tovima"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
!ifdef ICON
  Icon "${ICON}"
  UninstallIcon "${ICON}"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Launcher de busca de programas para Windows"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!include "FileFunc.nsh"
!include "LogicLib.nsh"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var SuppressMessageBoxes

Function .onInit
  SetShellVarContext current
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/VERYSILENT" $R1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/SUPPRESSMSGBOXES" $R1
  ${IfNot} ${Errors}
    StrCpy $SuppressMessageBoxes 1
  ${EndIf}
  ; "/NORESTART" needs nothing: nothing here ever restarts Windows.
FunctionEnd

; Waits for a running tovima.exe in the install folder to end (the updater ends itself right
; after starting us), and ends it when it does not within five seconds.
!macro CloseRunningLauncher un
Function ${un}CloseRunningLauncher
  ${IfNot} ${FileExists} "$INSTDIR\tovima.exe"
    Return
  ${EndIf}
  StrCpy $R9 0
  ${Do}
    ClearErrors
    FileOpen $R8 "$INSTDIR\tovima.exe" a
    ${IfNot} ${Errors}
      FileClose $R8
      Return
    ${EndIf}
    ${If} $R9 == 10
      nsExec::Exec '"$SYSDIR\taskkill.exe" /F /IM tovima.exe'
      Pop $R8
    ${EndIf}
    IntOp $R9 $R9 + 1
    Sleep 500
  ${LoopUntil} $R9 > 20
FunctionEnd
!macroend
!insertmacro CloseRunningLauncher ""
!insertmacro CloseRunningLauncher "un."

Section "Tovima" SecMain
  SetShellVarContext current
  Call CloseRunningLauncher
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ClearErrors
  File "/oname=tovima.exe" "${EXE}"
  ${If} ${Errors}
    ${IfNot} $SuppressMessageBoxes == 1
      MessageBox MB_OK|MB_ICONSTOP "Could not replace $INSTDIR\tovima.exe." /SD IDOK
    ${EndIf}
    SetErrorLevel 2
    Quit
  ${EndIf}
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Tovima.lnk" "$INSTDIR\tovima.exe" "" "$INSTDIR\tovima.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tovima.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningLauncher
  Delete "$SMPROGRAMS\Tovima.lnk"
  Delete "$INSTDIR\tovima.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
