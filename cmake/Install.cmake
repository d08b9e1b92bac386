# `make install PREFIX=...` (cmake --install): the three programs, the icons and the desktop entry.
include(GNUInstallDirs)
foreach(program zq zqsim zq-gui)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(FILES data/zq-gui.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES data/zq-gui-document.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
install(FILES data/zq-gui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The manual pages and the bash completion of zq.
install(FILES data/zq.1 data/zqsim.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES data/zq.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zq)
# zq's AppStream file: the USB adapters its udev rule (installed by the Debian package) covers.
install(FILES data/org.zq_companion.zq.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# What a desktop needs of the window beyond the entry: its manual page, the file types of the
# six kinds it opens from a file manager, and the description software centres show.
if(TARGET zq-gui)
  install(FILES data/zq-gui.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES data/zq-gui.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES data/org.zq_companion.zq_gui.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
