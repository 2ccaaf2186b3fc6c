# The Debian package that cpack makes of what `cmake --install` puts in place: the programs,
# their manual pages and the sample book under /usr. Its dependencies are the runtime
# libraries the programs link, as dpkg-shlibdeps finds them.
set(TXR_PACKAGE_MAINTAINER "txr314 maintainers <maintainers@users.noreply.c-seed-a8058579.example>" CACHE STRING
    "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME txr314)
set(CPACK_PACKAGE_VENDOR "txr314")
set(CPACK_PACKAGE_CONTACT ${TXR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for electronic books in the manner of a DOS program")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "txr314 reads a book in an 80 x 25 text screen with the book's own colours:\n"
    "page by page, line by line or scrolling by itself, with chapters, find,\n"
    "bookmarks, notes and copying. txr314 runs in a terminal, txr314-window in a\n"
    "window with the book's own screen font, txrplay headless with a key script.\n"
    "txrpress presses a plain etext or a book source into the reader's book files.\n"
    "The sample book, Kell Point, is installed in /usr/share/txr314/sample.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A copy to PRN goes to the print spooler through CUPS's client, lp.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
