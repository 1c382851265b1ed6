# Installation and the Debian package. The program finds its pictures, manual and installation
# settings in its own folder, so they all go to lib/tavrino; bin/tavrino links to it.
include(GNUInstallDirs)
set(TAVRINO_PASTA ${CMAKE_INSTALL_LIBDIR}/tavrino)
if(CMAKE_INSTALL_LIBDIR MATCHES "^lib/")
  set(TAVRINO_PASTA lib/tavrino)
endif()

install(TARGETS tavrino RUNTIME DESTINATION ${TAVRINO_PASTA})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/fig DESTINATION ${TAVRINO_PASTA})
install(FILES ${PROJECT_SOURCE_DIR}/res/Instalacao.ini DESTINATION ${TAVRINO_PASTA})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Manuais/Manual_Tavrino.pdf
              ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Manuais/paginas.txt
        DESTINATION ${TAVRINO_PASTA}/Manuais)
install(FILES ${PROJECT_SOURCE_DIR}/res/tavrino.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/icone.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME tavrino.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavrino)
install(CODE "
  set(destino \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${destino}\")
  file(CREATE_LINK \"../${TAVRINO_PASTA}/tavrino\" \"\${destino}/tavrino\" SYMBOLIC)
  message(STATUS \"Link: \${destino}/tavrino\")
")

set(CPACK_PACKAGE_NAME tavrino)
set(CPACK_PACKAGE_VENDOR "Kelvarto")
set(CPACK_PACKAGE_CONTACT "Kelvarto <suporte@kelvarto.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ensaios em banco de fluxo de ar Kelvarto")
set(CPACK_PACKAGE_DESCRIPTION "Programa do banco de fluxo: pressões e fluxo ao vivo, ensaios estáticos e dinâmicos, arquivos de teste, comparação, impressão, calibração e atualização do firmware.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so the library scan cannot see them: the platform plugins, the Portuguese
# texts of Qt's dialogs, the fonts the gauges and their readouts are drawn with, and Qt
# Multimedia with its sound back-ends for the capture sounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, fonts-dseg, fonts-liberation2, libqt6multimedia6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "evince | pdf-viewer")
include(CPack)
