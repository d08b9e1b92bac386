; The installer of the window and zq for the current user (no administrator's rights): the two
; programs and the Qt libraries the window loads, a Start-menu entry, the file types under the
; user's classes and an uninstaller that takes all of it away again.
;
; makensis -DVERSION=0.1.0 -DFILES=<folder of the build> -DOUTFILE=<installer> zq-setup.nsi
;   FILES holds zq.exe, zq-gui.exe, Qt6*.dll, platforms\, styles\ and translations\.

; A 64-bit installer, as the programs are: it runs where they run (wine64 alone included).
Target amd64-unicode
!include MUI2.nsh

Name "ZQ ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ZQ"
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZQ"
!define CLASSES "Software\Classes"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; The kinds that open in the window, as the window itself maps them.
!macro ZQ_EXTENSIONS MACRO
  !insertmacro ${MACRO} ".zql"
  !insertmacro ${MACRO} ".zqd"
  !insertmacro ${MACRO} ".zqb"
  !insertmacro ${MACRO} ".zqt"
  !insertmacro ${MACRO} ".zqn"
  !insertmacro ${MACRO} ".zqi"
!macroend

!macro MAP_EXTENSION EXT
  WriteRegStr HKCU "${CLASSES}\${EXT}" "" "ZQ.Document"
!macroend

; An extension is taken away only while it still opens with the window.
!macro UNMAP_EXTENSION EXT
  ReadRegStr $0 HKCU "${CLASSES}\${EXT}" ""
  StrCmp $0 "ZQ.Document" 0 +2
  DeleteRegKey HKCU "${CLASSES}\${EXT}"
!macroend

Section "ZQ"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${FILES}\zq.exe"
  File "${FILES}\zq-gui.exe"
  File "${FILES}\Qt6Core.dll"
  File "${FILES}\Qt6Gui.dll"
  File "${FILES}\Qt6Widgets.dll"
  File "${FILES}\Qt6PrintSupport.dll"
  SetOutPath "$INSTDIR\platforms"
  File "${FILES}\platforms\qwindows.dll"
  SetOutPath "$INSTDIR\styles"
  File "${FILES}\styles\qwindowsvistastyle.dll"
  SetOutPath "$INSTDIR\translations"
  File "${FILES}\translations\qtbase_ru.qm"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\ZQ"
  CreateShortCut "$SMPROGRAMS\ZQ\ZQ.lnk" "$INSTDIR\zq-gui.exe"

  WriteRegStr HKCU "${CLASSES}\ZQ.Document" "" "ZQ Document"
  WriteRegStr HKCU "${CLASSES}\ZQ.Document\DefaultIcon" "" "$INSTDIR\zq-gui.exe,1"
  WriteRegStr HKCU "${CLASSES}\ZQ.Document\shell\open\command" "" '"$INSTDIR\zq-gui.exe" "%1"'
  WriteRegStr HKCU "${CLASSES}\ZQ.Document\shell\print\command" "" '"$INSTDIR\zq-gui.exe" /p "%1"'
  !insertmacro ZQ_EXTENSIONS MAP_EXTENSION
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "ZQ"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zq-gui.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Each file by name, so that nothing the installer did not put there is deleted.
Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\zq.exe"
  Delete "$INSTDIR\zq-gui.exe"
  Delete "$INSTDIR\Qt6Core.dll"
  Delete "$INSTDIR\Qt6Gui.dll"
  Delete "$INSTDIR\Qt6Widgets.dll"
  Delete "$INSTDIR\Qt6PrintSupport.dll"
  Delete "$INSTDIR\platforms\qwindows.dll"
  RMDir "$INSTDIR\platforms"
  Delete "$INSTDIR\styles\qwindowsvistastyle.dll"
  RMDir "$INSTDIR\styles"
  Delete "$INSTDIR\translations\qtbase_ru.qm"
  RMDir "$INSTDIR\translations"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\ZQ\ZQ.lnk"
  RMDir "$SMPROGRAMS\ZQ"

  !insertmacro ZQ_EXTENSIONS UNMAP_EXTENSION
  DeleteRegKey HKCU "${CLASSES}\ZQ.Document"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
