# The window on Windows (zq-gui.exe against the Qt that platform/windows/build-qt.sh cross-built):
# its icons, Qt's libraries beside the programs that need them, and the installer.

# The icons as ICO, drawn from our SVGs at build time (Qt's SVG module is not built for Windows).
# IDI_ICON1 is the icon Qt gives the program's windows; the document icon follows it, so that the
# registry's "zq-gui.exe,1" names it.
find_program(ZQ_IMAGEMAGICK NAMES convert magick REQUIRED)
function(zq_window_icons target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/window-icons)
  set(icons "")
  foreach(name zq-gui zq-gui-document)
    add_custom_command(OUTPUT ${folder}/${name}.ico
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ZQ_IMAGEMAGICK} -background none ${PROJECT_SOURCE_DIR}/data/${name}.svg
              -define icon:auto-resize=256,64,48,32,24,16 ${folder}/${name}.ico
      DEPENDS ${PROJECT_SOURCE_DIR}/data/${name}.svg
      COMMENT "Drawing ${name}.ico")
    list(APPEND icons ${folder}/${name}.ico)
  endforeach()
  file(CONFIGURE OUTPUT ${folder}/WindowIcons.rc CONTENT
    "IDI_ICON1 ICON \"${folder}/zq-gui.ico\"\nIDI_ICON2 ICON \"${folder}/zq-gui-document.ico\"\n")
  set_source_files_properties(${folder}/WindowIcons.rc PROPERTIES OBJECT_DEPENDS "${icons}")
  target_sources(${target} PRIVATE ${folder}/WindowIcons.rc)
endfunction()

# The program's built-in icon as a PNG, in a WindowIcons.qrc of the build folder that takes the
# place of the one beside the sources (which holds the SVG); appended to the variable named `list`.
function(zq_window_icon_resource list)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/window-icons)
  add_custom_command(OUTPUT ${folder}/zq-gui.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${ZQ_IMAGEMAGICK} -background none -density 384 ${PROJECT_SOURCE_DIR}/data/zq-gui.svg
            -resize 256x256 ${folder}/zq-gui.png
    DEPENDS ${PROJECT_SOURCE_DIR}/data/zq-gui.svg
    COMMENT "Drawing zq-gui.png")
  file(CONFIGURE OUTPUT ${folder}/WindowIcons.qrc CONTENT
    "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/icons\">\n    <file alias=\"zq-gui.png\">${folder}/zq-gui.png</file>\n  </qresource>\n</RCC>\n")
  set_source_files_properties(${folder}/WindowIcons.qrc PROPERTIES OBJECT_DEPENDS ${folder}/zq-gui.png)
  set(${list} ${${list}} ${folder}/WindowIcons.qrc ${folder}/zq-gui.png PARENT_SCOPE)
endfunction()

# What a program of the window loads from Qt: its libraries, the platforms (the desktop, and the
# offscreen one the tests use) and the Windows style.
set(ZQ_QT_LIBRARIES Core Gui Widgets PrintSupport CACHE INTERNAL "")
find_file(ZQ_QT_RUSSIAN qtbase_ru.qm PATHS ${QT_HOST_PATH}/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(ZQ_QT_PLUGINS platforms/qwindows platforms/qoffscreen styles/qwindowsvistastyle CACHE INTERNAL "")

# Copies Qt's DLLs (and `extra` ones, such as Test) and plugins beside `target` after each build of it,
# where Windows and Qt look first: the program's folder and its platforms/ and styles/ below it.
function(zq_beside_qt target)
  get_target_property(core Qt6::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(ZQ_QT_BIN ${core} DIRECTORY)
  get_filename_component(ZQ_QT_PLUGIN_FOLDER ${ZQ_QT_BIN}/../plugins ABSOLUTE)
  set(commands "")
  foreach(library ${ZQ_QT_LIBRARIES} ${ARGN})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZQ_QT_BIN}/Qt6${library}.dll
         $<TARGET_FILE_DIR:${target}>)
  endforeach()
  foreach(plugin ${ZQ_QT_PLUGINS})
    get_filename_component(kind ${plugin} DIRECTORY)
    list(APPEND commands
         COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${kind}
         COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZQ_QT_PLUGIN_FOLDER}/${plugin}.dll
                 $<TARGET_FILE_DIR:${target}>/${kind})
  endforeach()
  # Qt's own Russian texts (the same file on every system), from the host's Qt.
  list(APPEND commands
       COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/translations
       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZQ_QT_RUSSIAN} $<TARGET_FILE_DIR:${target}>/translations)
  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
endfunction()

# zq-setup-VERSION.exe in the build folder, from the programs and Qt's files beside zq-gui.exe
# (platform/windows/zq-setup.nsi names each one). Left out, with a word, without NSIS.
function(zq_installer)
  find_program(ZQ_MAKENSIS makensis)
  if(NOT ZQ_MAKENSIS)
    message(STATUS "makensis not found (Debian's nsis): the installer is left out")
    return()
  endif()
  set(script ${PROJECT_SOURCE_DIR}/platform/windows/zq-setup.nsi)
  set(installer ${CMAKE_BINARY_DIR}/zq-setup-${PROJECT_VERSION}.exe)
  add_custom_command(OUTPUT ${installer}
    COMMAND ${ZQ_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DFILES=${CMAKE_BINARY_DIR} -DOUTFILE=${installer} ${script}
    DEPENDS zq zq-gui ${script}
    COMMENT "Packing zq-setup-${PROJECT_VERSION}.exe")
  add_custom_target(zq-setup ALL DEPENDS ${installer})
  set(ZQ_INSTALLER ${installer} CACHE INTERNAL "")
endfunction()
