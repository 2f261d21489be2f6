# install.cmake - `cmake --install BUILD --prefix PREFIX`: the program in
# PREFIX/bin, and beside the host's library in PREFIX/lib/brimlo everything
# the program finds there (the modules, their resource libraries, the definition
# files, the web client with the user guide as its help text); the user guide,
# README and the example drawing in PREFIX/share/doc/brimlo. Paths between
# them are relative, so the tree works wherever it is put.
include(GNUInstallDirs)
set(BRIMLO_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/brimlo)
set(BRIMLO_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/brimlo)

set_target_properties(brimlo_shell PROPERTIES INSTALL_RPATH "$ORIGIN/../${BRIMLO_INSTALL_LIBDIR}")
set_target_properties(brimlo Stratmap BmStd PROPERTIES INSTALL_RPATH "$ORIGIN")

install(TARGETS brimlo_shell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS brimlo Stratmap StratmapRes BmStd BmStdRes LIBRARY DESTINATION ${BRIMLO_INSTALL_LIBDIR})
file(GLOB BRIMLO_INSTALL_DATA ${PROJECT_SOURCE_DIR}/host/data/*.xaml)
install(FILES ${BRIMLO_INSTALL_DATA} DESTINATION ${BRIMLO_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/web DESTINATION ${BRIMLO_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_SOURCE_DIR}/docs/design.md
              ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${BRIMLO_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/plan.dxf ${PROJECT_SOURCE_DIR}/examples/office.dws
        DESTINATION ${BRIMLO_INSTALL_DOCDIR}/examples)
