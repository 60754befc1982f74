; Tovima's Windows installer (NSIS 3, Unicode). Built by scripts/package:
;   makensis -DVERSION=X.Y.Z -DEXE=path\to\tovima.exe -DOUTFILE=out.exe [-DICON=icon.ico] tovima.nsi
; where VERSION is the program's own (scripts/package reads it from the program's version
; resource, which the build takes from the file VERSION).
;
; Installs for the current user only, without administrator rights, into the user's
; programs folder (%LOCALAPPDATA%\Programs\Tovima), with a Start Menu shortcut and an entry
; in the list of installed programs. Besides NSIS's own /S it accepts the switches the
; updater passes, "/VERYSILENT" (no window at all), "/SUPPRESSMSGBOXES" (message boxes take
; their default answer), "/NORESTART" (never restart Windows; this installer never asks
; to) and "/UPDATE" (the launcher's updater started this installer and ended the launcher
; right after, for it to be replaced), so an update installs silently.
;
; Only the program in the install folder is closed, and kindly first: the running launcher
; is asked to quit through its single-instance window (what its tray menu's Quit does), and
; whatever still runs that program ten seconds later is ended; a program of the same name
; elsewhere is never touched. A process runs that program when its program file and the
; install folder's are the same file as long, full paths, whatever spelling either was given
; in (8.3 names, letter case, "." and ".."). When the launcher was running from the install
; folder (or ended itself for an update), it is started again at the end, silent or not: an
; interactive install offers it as the "Start Tovima" choice of its last page. The new
; program is unpacked beside the old one under a temporary name and moved over it in one
; step only once it is whole, so an install that fails while writing it (a full disk) leaves
; the old program as it was. When the install does not complete (the new program cannot be
; written or moved over the old one, the user aborts), the temporary file is removed and the
; old program still in the install folder is started again before the installer exits with
; its error level, so a failed update never leaves the user without the launcher. The
; uninstaller closes the program the same way, removes a temporary file that an install cut
; short left behind, and removes start with Windows. The user's data folder is left alone
; by install and uninstall.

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
; Start with Windows, as the program writes it: a value named after the product in both keys.
!define AUTOSTART_RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define AUTOSTART_APPROVED_KEY "Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"
!define AUTOSTART_NAME "Tovima"
; The running launcher's single-instance window: a message-only window of this class whose
; title is the application identifier. WM_CLOSE to it asks the launcher to quit.
!define LAUNCHER_WINDOW_CLASS "TovimaSingleInstance"
!define LAUNCHER_IDENTIFIER "com.sarvint.tovima"
; The new program's name in the install folder until it is whole and moved over tovima.exe.
!define STAGED_PROGRAM "tovima.exe.new"
; MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH: the move replaces the old program, and
; returns only once it is on the disk.
!define MOVEFILE_REPLACE_ON_DISK 9
; How long the program gets to end by itself, in steps of a quarter second.
!define QUIT_WAIT_STEPS 40

!define HWND_MESSAGE -3
; PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE
!define PROCESS_ACCESS 0x101001
; Room for the identifiers of 4096 processes.
!define PROCESS_LIST_BYTES 16384

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Tovima"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "Launcher de busca de programas para Windows"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "MUI2.nsh"
!include "WinMessages.nsh"

!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Tovima"
!define MUI_FINISHPAGE_RUN_FUNCTION StartInstalledProgram
; Cancel pressed on a page of an interactive install (an update's launcher may have ended).
!define MUI_CUSTOMFUNCTION_ABORT StartClosedLauncher
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var SuppressMessageBoxes
; 1 while the launcher that ran from the install folder before this install (or ended itself
; for it) is not running and this installer has not started it again.
Var LauncherClosed

Function .onInit
  SetShellVarContext current
  StrCpy $LauncherClosed 0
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
  ClearErrors
  ${GetOptions} $R0 "/UPDATE" $R1
  ${IfNot} ${Errors}
    StrCpy $LauncherClosed 1
  ${EndIf}
  ; "/NORESTART" needs nothing: nothing here ever restarts Windows.
FunctionEnd

; `${If} $a SamePath $b`: whether two long, full paths name the same file, compared as the
; file system compares names, character by character without regard to case. NSIS's own
; "==" compares as words are sorted, to which "Straße" and "Strasse" are the same.
!macro _SamePath _a _b _t _f
  !insertmacro _LOGICLIB_TEMP
  System::Call `kernel32::CompareStringOrdinal(ws, i -1, ws, i -1, i 1) i .s` `${_a}` `${_b}`
  Pop $_LOGICLIB_TEMP
  ; CSTR_EQUAL
  !insertmacro _= $_LOGICLIB_TEMP 2 `${_t}` `${_f}`
!macroend

!macro ProgramProcessFunctions un
; $R8 made a full path (without "." and "..") in its long form: every folder or file named
; by its 8.3 name is named by its long name, as Windows reports a process's program file.
; What does not exist keeps its spelling, only made full.
Function ${un}MakeLongFullPath
  Push $0
  Push $1
  GetFullPathName $R8 $R8
  System::Call 'kernel32::GetLongPathNameW(w R8, w .r0, i ${NSIS_MAX_STRLEN}) i .r1'
  ${If} $1 > 0
  ${AndIf} $1 < ${NSIS_MAX_STRLEN}
    StrCpy $R8 $0
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; The program file of the process whose identifier is $R4, in $R8 as a long, full path (""
; when it cannot be read); the process handle, opened with PROCESS_ACCESS, stays in $R7 (0
; when it could not be opened) for the caller to use and close.
Function ${un}OpenProcessAndReadImage
  StrCpy $R8 ""
  System::Call 'kernel32::OpenProcess(i ${PROCESS_ACCESS}, i 0, i R4) p .R7'
  ${If} $R7 P<> 0
    System::Call 'kernel32::QueryFullProcessImageNameW(p R7, i 0, w .R8, *i ${NSIS_MAX_STRLEN}) i .R6'
    ${If} $R6 = 0
      StrCpy $R8 ""
    ${Else}
      Call ${un}MakeLongFullPath
    ${EndIf}
  ${EndIf}
FunctionEnd

; Counts into $R1 the processes running the program file $R0 (a long, full path); with
; $R2 = 1 it ends each of them and waits for it.
Function ${un}ScanProgramProcesses
  StrCpy $R1 0
  System::Alloc ${PROCESS_LIST_BYTES}
  Pop $R3
  System::Call 'kernel32::K32EnumProcesses(p R3, i ${PROCESS_LIST_BYTES}, *i .R5) i .R6'
  ${If} $R6 <> 0
    IntOp $R5 $R5 / 4
    StrCpy $R9 0
    ${DoWhile} $R9 < $R5
      IntOp $R6 $R9 * 4
      IntPtrOp $R6 $R3 + $R6
      System::Call '*$R6(i .R4)'
      Call ${un}OpenProcessAndReadImage
      ${If} $R7 P<> 0
        ${If} $R8 SamePath $R0
          IntOp $R1 $R1 + 1
          ${If} $R2 = 1
            System::Call 'kernel32::TerminateProcess(p R7, i 1)'
            System::Call 'kernel32::WaitForSingleObject(p R7, i 5000)'
          ${EndIf}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p R7)'
      ${EndIf}
      IntOp $R9 $R9 + 1
    ${Loop}
  ${EndIf}
  System::Free $R3
FunctionEnd

; Closes the program in the install folder before its file is replaced or removed: asks the
; launcher to quit when it runs from there (and then sets $LauncherClosed), waits for every
; process of that program to end, and ends those still running after the wait.
Function ${un}CloseInstalledProgram
  ${IfNot} ${FileExists} "$INSTDIR\tovima.exe"
    Return
  ${EndIf}
  StrCpy $R8 "$INSTDIR\tovima.exe"
  Call ${un}MakeLongFullPath
  StrCpy $R0 $R8

  System::Call 'user32::FindWindowExW(p ${HWND_MESSAGE}, p 0, w "${LAUNCHER_WINDOW_CLASS}", w "${LAUNCHER_IDENTIFIER}") p .R3'
  ${If} $R3 P<> 0
    System::Call 'user32::GetWindowThreadProcessId(p R3, *i .R4) i'
    Call ${un}OpenProcessAndReadImage
    ${If} $R7 P<> 0
      System::Call 'kernel32::CloseHandle(p R7)'
      ${If} $R8 SamePath $R0
        StrCpy $LauncherClosed 1
        System::Call 'user32::PostMessageW(p R3, i ${WM_CLOSE}, p 0, p 0)'
      ${EndIf}
    ${EndIf}
  ${EndIf}

  StrCpy $R2 0
  ${For} $9 1 ${QUIT_WAIT_STEPS}
    Call ${un}ScanProgramProcesses
    ${If} $R1 = 0
      Return
    ${EndIf}
    Sleep 250
  ${Next}
  StrCpy $R2 1
  Call ${un}ScanProgramProcesses
FunctionEnd
!macroend
!insertmacro ProgramProcessFunctions ""
!insertmacro ProgramProcessFunctions "un."

Function StartInstalledProgram
  SetOutPath "$INSTDIR"
  Exec '"$INSTDIR\tovima.exe"'
FunctionEnd

; Starts the program in the install folder when the launcher had been closed for this
; install, once: the new program after a complete install, the old one after a failed one.
Function StartClosedLauncher
  ${If} $LauncherClosed = 1
    StrCpy $LauncherClosed 0
    Call StartInstalledProgram
  ${EndIf}
FunctionEnd

Section "Tovima" SecMain
  SetShellVarContext current
  Call CloseInstalledProgram
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ; NSIS writes a file in place: written over tovima.exe, a write that fails partway (a full
  ; disk) would leave neither program whole. So the new program is written beside it and
  ; moved over it once whole. A write that fails aborts the install there and then, and
  ; .onInstFailed removes what it wrote. A temporary file that an install cut short left
  ; behind goes first.
  Delete "$INSTDIR\${STAGED_PROGRAM}"
  ClearErrors
  File "/oname=${STAGED_PROGRAM}" "${EXE}"
  ${IfNot} ${Errors}
    ; NSIS's Rename never replaces a file that exists.
    System::Call 'kernel32::MoveFileExW(w "$INSTDIR\${STAGED_PROGRAM}", w "$INSTDIR\tovima.exe", i ${MOVEFILE_REPLACE_ON_DISK}) i .r0'
    ${If} $0 = 0
      SetErrors
    ${EndIf}
  ${EndIf}
  ${If} ${Errors}
    ${IfNot} $SuppressMessageBoxes == 1
      MessageBox MB_OK|MB_ICONSTOP "Could not replace $INSTDIR\tovima.exe." /SD IDOK
    ${EndIf}
    ; Abort, not Quit: the install fails through .onInstFailed, which starts the old program.
    SetErrorLevel 2
    Abort "Could not replace $INSTDIR\tovima.exe."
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

; A silent install starts the launcher again when it had been running; an interactive one
; leaves that to the "Start Tovima" choice of its last page.
Function .onInstSuccess
  ${If} ${Silent}
    Call StartClosedLauncher
  ${EndIf}
FunctionEnd

; The section aborted (the new program could not be written or moved over the old one, or
; the user chose Abort when NSIS could not write it), silent or not: the old program is
; still in the install folder, whole.
Function .onInstFailed
  Delete "$INSTDIR\${STAGED_PROGRAM}"
  Call StartClosedLauncher
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.CloseInstalledProgram
  Delete "$SMPROGRAMS\Tovima.lnk"
  Delete "$INSTDIR\tovima.exe"
  Delete "$INSTDIR\${STAGED_PROGRAM}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${AUTOSTART_RUN_KEY}" "${AUTOSTART_NAME}"
  DeleteRegValue HKCU "${AUTOSTART_APPROVED_KEY}" "${AUTOSTART_NAME}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
