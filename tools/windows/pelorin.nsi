; The Windows installer of Pelorin, made by tools/windows/package.sh:
;
;   makensis -DVERSION=1.0.0 -DFILES=<folder of install.nsh and uninstall.nsh> -DICON=<pelorin.ico>
;            -DLICENCE=<the licence page's text> -DHOMEPAGE=<https://...> -DYEAR=2026
;            -DOUTFILE=<pelorin-1.0.0-win64-setup.exe> pelorin.nsi
;
; It installs for the user who runs it, with no administrator needed, into
; %LOCALAPPDATA%\Programs\Pelorin, with its Start menu entry and its
; uninstall entry under HKCU. Installing for all users is a choice on its
; second page: the installer then starts itself again, which asks for an
; administrator, and installs into Program Files with the entries under
; HKLM. Either way the layout is the one of Linux, bin\ for the programs and
; their DLLs and share\pelorin\ for the default message and sound files, so
; that the program tells the installed layout from the portable one the
; same way everywhere: no qelpin.mes beside pelorin.exe. Each user's catch
; log, settings and own message file live in their %APPDATA%\Pelorin.
;
; Command line: /S installs without a question, for the current user;
; /ALLUSERS (or /CURRENTUSER) chooses; /DESKTOPSHORTCUT adds the optional
; desktop shortcut; /D=<folder>, last, picks the folder. The uninstall entry
; runs Uninstall.exe with the mode it was installed in; /S there removes it
; without a question. Both ask a running Pelorin of that folder to close
; first, and wait for it.

; A 64-bit installer for a 64-bit program: it runs where the program does,
; and under Wine without its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "nsDialogs.nsh"
!include "Sections.nsh"
!include "WinMessages.nsh"

!define APP "Pelorin"
!define PUBLISHER "The Pelorin developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
; Where Pelorin's "Start at login" keeps its command, for the current user.
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define PROGRAM "bin\pelorin.exe"

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${APP}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${APP} ${VERSION} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (c) ${YEAR} the Pelorin developers. MIT licence."
VIAddVersionKey /LANG=0 "Comments" "${HOMEPAGE}"

; 1 when installing (or uninstalling) for all users.
Var AllUsers
; 1 when the folder came from /D=, which the mode then leaves as it is.
Var FolderGiven
; 1 in the copy started again with an administrator: it has been shown the
; licence and the choice already.
Var Elevated
Var ModeMe
Var ModeAll

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; The MIT licence asks for nothing but its notice: the page shows it, with
; the third parties' notices, and goes on with Next.
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenElevated
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceBottom)"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
Page custom ModePage ModePageLeave
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunPelorin
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the default; Windows' own picks the other.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString LicenceBottom ${LANG_ENGLISH} "Pelorin is under the MIT licence. The licences of the parts that come with it are installed with it, in the licenses folder."
LangString LicenceBottom ${LANG_JAPANESE} "Pelorin は MIT ライセンスです。同梱のソフトウェアのライセンスは licenses フォルダーに一緒にインストールされます。"
LangString ModeTitle ${LANG_ENGLISH} "Choose Users"
LangString ModeTitle ${LANG_JAPANESE} "ユーザーの選択"
LangString ModeSubtitle ${LANG_ENGLISH} "Choose for whom to install Pelorin."
LangString ModeSubtitle ${LANG_JAPANESE} "Pelorin を誰のためにインストールするか選んでください。"
LangString ModeMeText ${LANG_ENGLISH} "Only for &me (no administrator needed)"
LangString ModeMeText ${LANG_JAPANESE} "自分だけ(&M) (管理者の権限は要りません)"
LangString ModeAllText ${LANG_ENGLISH} "For &all users of this computer (asks for an administrator)"
LangString ModeAllText ${LANG_JAPANESE} "このコンピューターのすべてのユーザー(&A) (管理者の権限が要ります)"
LangString ModeNote ${LANG_ENGLISH} "Each user keeps their own catch log and settings either way, in their %APPDATA%\Pelorin."
LangString ModeNote ${LANG_JAPANESE} "どちらの場合も、釣果の記録と設定はユーザーごとに各自の %APPDATA%\Pelorin に保存されます。"
LangString NoAdministrator ${LANG_ENGLISH} "Installing for all users needs an administrator. Install only for you, or start the installer again as an administrator."
LangString NoAdministrator ${LANG_JAPANESE} "すべてのユーザーへのインストールには管理者の権限が要ります。自分だけにインストールするか、管理者としてもう一度インストーラーを起動してください。"
LangString Running ${LANG_ENGLISH} "Pelorin is running. Click OK to close it and go on; a fish on the line is lost, the catches already landed are kept."
LangString Running ${LANG_JAPANESE} "Pelorin が起動しています。OK をクリックすると終了して続けます (かかっている魚は逃げますが、釣り上げた記録は残ります)。"
LangString StillRunning ${LANG_ENGLISH} "Pelorin is still running. Close its window, then click Retry."
LangString StillRunning ${LANG_JAPANESE} "Pelorin がまだ起動しています。ウィンドウを閉じてから「再試行」をクリックしてください。"
LangString SecProgramName ${LANG_ENGLISH} "Pelorin (with its Start menu entry)"
LangString SecProgramName ${LANG_JAPANESE} "Pelorin (スタート メニューの項目とともに)"
LangString SecDesktopName ${LANG_ENGLISH} "Desktop shortcut"
LangString SecDesktopName ${LANG_JAPANESE} "デスクトップのショートカット"

; Both halves ask a running Pelorin of this folder to close before they
; touch its files, as Windows asks a program to end: WM_CLOSE to each of its
; windows. Then they wait for it to end, and offer to retry when it does not.
!macro CLOSE_PELORIN un
Function ${un}ClosePelorin
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  retry:
  ; The processes whose program is this folder's, each once per window;
  ; on the stack above a marker.
  Push "-"
  StrCpy $5 0
  StrCpy $0 0
  loop:
    System::Call 'user32::FindWindowExW(p 0, p r0, p 0, p 0) p .r0'
    StrCmp $0 0 listed
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r1) p .r2'
    StrCmp $2 0 loop
    System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN}) i .r4'
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $4 <> 0
    ${AndIf} $3 == "$INSTDIR\${PROGRAM}"
      IntOp $5 $5 + 1
      Push $1
      ${If} $5 = 1
        MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(Running)" /SD IDOK IDOK +2
        Abort
      ${EndIf}
      System::Call 'user32::IsWindowVisible(p r0) i .r4'
      ${If} $4 <> 0
        System::Call 'user32::PostMessageW(p r0, i ${WM_CLOSE}, p 0, p 0)'
      ${EndIf}
    ${EndIf}
    Goto loop
  listed:
  ; Each of them gets ten seconds to end.
  StrCpy $3 0
  waiting:
    Pop $1
    StrCmp $1 "-" waited
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'
    StrCmp $2 0 waiting
    System::Call 'kernel32::WaitForSingleObject(p r2, i 10000) i .r4'
    System::Call 'kernel32::CloseHandle(p r2)'
    ${If} $4 <> 0
      StrCpy $3 1
    ${EndIf}
    Goto waiting
  waited:
  ${If} $3 <> 0
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    Abort
  ${EndIf}
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Reads /ALLUSERS and /CURRENTUSER; without either, the mode stays.
Function ${un}ReadMode
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ALLUSERS" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/CURRENTUSER" $1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 0
  ${EndIf}
FunctionEnd

; With no administrator, the all users' mode starts this program again with
; one (Windows asks for it) and this copy ends; silently, it fails instead.
; The uninstaller runs from a copy in the temporary folder: the one to start
; again is the installed one.
!if "${un}" == "un."
  !define /redef RESTART "$INSTDIR\Uninstall.exe"
!else
  !define /redef RESTART "$EXEPATH"
!endif
Function ${un}BecomeAdministrator
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    Return
  ${EndIf}
  ${If} ${Silent}
    SetErrorLevel 740
    Quit
  ${EndIf}
  ; Only what the new copy needs: /D= must come last, and takes the rest.
  StrCpy $1 "/ALLUSERS /ELEVATED"
  !if "${un}" == ""
    ${If} $FolderGiven = 1
      StrCpy $1 "$1 /D=$INSTDIR"
    ${EndIf}
  !endif
  ClearErrors
  ExecShell "runas" "${RESTART}" "$1"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(NoAdministrator)"
    StrCpy $AllUsers 0
    Return
  ${EndIf}
  Quit
FunctionEnd

Function ${un}UseMode
  ${If} $AllUsers = 1
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd
!macroend
!insertmacro CLOSE_PELORIN ""
!insertmacro CLOSE_PELORIN "un."

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  Call ClosePelorin
  ; Every file, one by one, from the lists package.sh made of the stage.
  !include "${FILES}\install.nsh"
  SetOutPath "$INSTDIR"
  File "/oname=pelorin.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\pelorin.ico" 0

  ${If} $AllUsers = 1
    StrCpy $0 "/ALLUSERS"
  ${Else}
    StrCpy $0 "/CURRENTUSER"
  ${EndIf}
  ; SHCTX is HKCU for the current user, HKLM for all users.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "${HOMEPAGE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pelorin.ico"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S $0'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Settings, Apps shows the size, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section /o "$(SecDesktopName)" SecDesktop
  CreateShortcut "$DESKTOP\${APP}.lnk" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\pelorin.ico" 0
SectionEnd

Function .onInit
  StrCpy $AllUsers 0
  StrCpy $FolderGiven 0
  StrCmp $INSTDIR "" +2
  StrCpy $FolderGiven 1
  Call ReadMode
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/ELEVATED" $1
  ${IfNot} ${Errors}
    StrCpy $Elevated 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/DESKTOPSHORTCUT" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SecDesktop} ${SF_SELECTED}
  ${EndIf}
  ; A silent install for all users needs its administrator up front.
  ${If} ${Silent}
  ${AndIf} $AllUsers = 1
    Call BecomeAdministrator
  ${EndIf}
  Call ChooseFolder
FunctionEnd

; The mode's folder, unless /D= gave one: where the same mode installed it
; before, else the usual place.
Function ChooseFolder
  Call UseMode
  ${If} $FolderGiven = 1
    Return
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${ElseIf} $AllUsers = 1
    StrCpy $INSTDIR "$PROGRAMFILES64\${APP}"
  ${Else}
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${APP}"
  ${EndIf}
FunctionEnd

Function SkipWhenElevated
  ${If} $Elevated = 1
    Abort
  ${EndIf}
FunctionEnd

Function ModePage
  ${If} $Elevated = 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(ModeTitle)" "$(ModeSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 10u 100% 12u "$(ModeMeText)"
  Pop $ModeMe
  ${NSD_CreateRadioButton} 0 30u 100% 12u "$(ModeAllText)"
  Pop $ModeAll
  ${NSD_CreateLabel} 0 60u 100% 24u "$(ModeNote)"
  Pop $0
  ${If} $AllUsers = 1
    ${NSD_Check} $ModeAll
  ${Else}
    ${NSD_Check} $ModeMe
  ${EndIf}
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModeAll $0
  ${If} $0 = ${BST_CHECKED}
    StrCpy $AllUsers 1
    Call BecomeAdministrator
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  Call ChooseFolder
FunctionEnd

; From an installer for all users, which runs as the administrator, the
; shell starts Pelorin as the user who is logged in.
Function RunPelorin
  ${If} $AllUsers = 1
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${PROGRAM}"'
  ${Else}
    Exec '"$INSTDIR\${PROGRAM}"'
  ${EndIf}
FunctionEnd

; Removes what the installer wrote and nothing else: a folder is removed only
; when it is empty then, and the users' own catch logs, settings and message
; files in %APPDATA%\Pelorin stay.
Section "Uninstall"
  Call un.ClosePelorin
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$DESKTOP\${APP}.lnk"
  !include "${FILES}\uninstall.nsh"
  Delete "$INSTDIR\pelorin.ico"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; "Start at login" of the program just removed, in the Run key of the user
  ; who uninstalls: the program would not start any more. Another copy's
  ; value, a portable folder's, is that copy's.
  ReadRegStr $0 HKCU "${RUN_KEY}" "${APP}"
  ${If} $0 == '"$INSTDIR\${PROGRAM}"'
    DeleteRegValue HKCU "${RUN_KEY}" "${APP}"
  ${EndIf}
SectionEnd

; The mode is the one the uninstall entry names, else the one whose entry
; names this folder; for all users, it needs an administrator as the
; installer did.
Function un.onInit
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  Call un.ReadMode
  ${If} $AllUsers = 1
    Call un.BecomeAdministrator
  ${EndIf}
  Call un.UseMode
FunctionEnd
