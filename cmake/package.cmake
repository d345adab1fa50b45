# The Debian package, made by CPack from the install rules:
# `cmake --build build --target package` (or `make package`) writes
# build/slidercrank_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME slidercrank)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "slidercrank developers")
# The maintainer is SC_MAINTAINER (cmake/install.cmake), also named in the
# changelog: -DSC_MAINTAINER="Name <address>" for a package of your own.
set(CPACK_PACKAGE_CONTACT "${SC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SC_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive slider-crank kinematics for teaching mechanics")
set(CPACK_PACKAGE_DESCRIPTION
    "A teaching program for a course in theoretical mechanics. The user types the
ten values of a slider-crank mechanism (crank, connecting rod, the wheel at the
slider, a marked point on the rod and a point that slides along it) in a colour
text dialog; the program animates the motion on a 16-colour graphics screen,
showing the velocities and accelerations of the slider and of the marked point,
and prints every quantity for each time step, including the relative,
transport, Coriolis and absolute motion of the sliding point. The texts are
Russian. The PC screens are shown in one SDL2 window; a headless display serves
scripted use.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the converter's PDF is set in DejaVu
# Sans Mono, which fontconfig finds only when the font is installed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
