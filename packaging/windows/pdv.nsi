; The Tarvik PDV installer of one architecture: built by make-installer.cmake (the installer
; target of a Windows build), which defines
;   PDV_VERSION        2.0
;   PDV_FILE_VERSION   2.0.0.0: PDV_VERSION in the four numbers of a file version
;   PDV_ARCH           win64 or win32
;   PDV_FILES          the .nsh listing the staged files (PDV_INSTALL_FILES, PDV_UNINSTALL_FILES)
;   PDV_SIZE_KIB       their size, for Add/Remove Programs
;   PDV_OUTPUT         the installer to write
; Silent: setup.exe /S [/D=C:\folder], and uninstall.exe /S.

Unicode true
; bzip2: a fifth larger than LZMA, and packed in a fifth of the time.
SetCompressor bzip2
RequestExecutionLevel admin

!include LogicLib.nsh
!include MUI2.nsh
!include x64.nsh
!include "${PDV_FILES}"

!define PRODUCT "Tarvik PDV"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvikPDV"
!if "${PDV_ARCH}" == "win64"
    !define BITS "64"
!else if "${PDV_ARCH}" == "win32"
    !define BITS "32"
!else
    !error "PDV_ARCH must be win64 or win32, not ${PDV_ARCH}"
!endif

Name "${PRODUCT}"
Caption "${PRODUCT} ${PDV_VERSION} (${BITS} bits)"
OutFile "${PDV_OUTPUT}"
; A 32-bit program goes where Windows keeps 32-bit programs: Program Files (x86) on a 64-bit
; Windows, which is what $PROGRAMFILES names to this (32-bit) installer.
!if ${BITS} == 64
    InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
    InstallDir "$PROGRAMFILES\${PRODUCT}"
!endif

VIProductVersion "${PDV_FILE_VERSION}"
VIAddVersionKey /LANG=1046 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${PDV_VERSION}"
VIAddVersionKey /LANG=1046 "FileVersion" "${PDV_VERSION}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${PRODUCT} ${PDV_VERSION} (${BITS} bits)"
VIAddVersionKey /LANG=1046 "CompanyName" "Tarvik"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Function .onInit
    SetShellVarContext all
!if ${BITS} == 64
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "Este é o instalador do Tarvik PDV de 64 bits. Use o de 32 bits neste Windows." /SD IDOK
        Abort
    ${EndIf}
    SetRegView 64
!endif
FunctionEnd

Function un.onInit
    SetShellVarContext all
!if ${BITS} == 64
    SetRegView 64
!endif
FunctionEnd

Section
    !insertmacro PDV_INSTALL_FILES
    ; The SAT maker's library goes in one of these, by hand: in data\assets\dlls for a unit in
    ; production, in dlls for a unit in the test environment. The program looks for it under
    ; its working directory, which the shortcut makes this folder.
    CreateDirectory "$INSTDIR\data\assets\dlls"
    CreateDirectory "$INSTDIR\dlls"

    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\pdv.exe" "" "$INSTDIR\pdv.exe" 0

    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (${BITS} bits)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PDV_VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tarvik"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pdv.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${PDV_SIZE_KIB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !insertmacro PDV_UNINSTALL_FILES
    ; Left in place when they hold the SAT maker's library, and the install folder with them.
    RMDir "$INSTDIR\data\assets\dlls"
    RMDir "$INSTDIR\data\assets"
    RMDir "$INSTDIR\data"
    RMDir "$INSTDIR\dlls"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
