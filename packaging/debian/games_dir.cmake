# Run by CPack on the files staged for the Debian package: Debian keeps games in /usr/games
# (policy 11.11), while a plain install puts the program in bin/ under its prefix.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/fuselark ${staged}/games/fuselark)
file(REMOVE_RECURSE ${staged}/bin)
