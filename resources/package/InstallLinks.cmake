# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Helpers of the install-time steps, run with CMAKE_INSTALL_PREFIX as it is then.

function(pikabo_full_path out dir)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
               OUTPUT_VARIABLE full)
    string(REGEX REPLACE "(.)/$" "\\1" full "${full}")
    set(${out} "${full}" PARENT_SCOPE)
endfunction()

# A link at `link` whose text is `target` written relative to the link's folder.
function(pikabo_relative_link target link)
    cmake_path(GET link PARENT_PATH folder)
    file(RELATIVE_PATH text "${folder}" "${target}")
    file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
    file(REMOVE "$ENV{DESTDIR}${link}")
    file(CREATE_LINK "${text}" "$ENV{DESTDIR}${link}" SYMBOLIC)
    message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${text}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")
    set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
