# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs when installing, with CMAKE_INSTALL_PREFIX as it is then (debian/'s /usr, or --prefix), so
# the links and the manual page name the real installed paths. Given by the caller:
# PIKABO_GAMESDIR, PIKABO_PROGRAMDIR, PIKABO_DATADIR, PIKABO_LOCALEDIR, PIKABO_MANDIR (each
# relative to the prefix or absolute), PIKABO_GZIP, PIKABO_VERSION, PIKABO_RELEASE_DATE,
# PIKABO_MANUAL_TEMPLATE and PIKABO_STAGING (a scratch folder in the build tree).

include("${CMAKE_CURRENT_LIST_DIR}/InstallLinks.cmake")

pikabo_full_path(games_dir "${PIKABO_GAMESDIR}")
pikabo_full_path(program_dir "${PIKABO_PROGRAMDIR}")
pikabo_full_path(data_dir "${PIKABO_DATADIR}")
pikabo_full_path(locale_dir "${PIKABO_LOCALEDIR}")
pikabo_full_path(man_dir "${PIKABO_MANDIR}")

pikabo_relative_link("${program_dir}/pikabo" "${games_dir}/pikabo")
pikabo_relative_link("${data_dir}/data" "${program_dir}/data")
# The game looks for its translations beside itself too; they live where every program's do.
pikabo_relative_link("${locale_dir}" "${program_dir}/locale")

# The manual page, compressed without a name or a time stamp so that builds repeat.
set(PIKABO_COMMAND "${games_dir}/pikabo")
set(PIKABO_DATA_FOLDER "${data_dir}/data")
file(READ "${PIKABO_MANUAL_TEMPLATE}" manual)
string(CONFIGURE "${manual}" manual @ONLY)
file(MAKE_DIRECTORY "${PIKABO_STAGING}")
file(WRITE "${PIKABO_STAGING}/pikabo.6" "${manual}")
execute_process(COMMAND "${PIKABO_GZIP}" -9n -c "${PIKABO_STAGING}/pikabo.6"
                OUTPUT_FILE "${PIKABO_STAGING}/pikabo.6.gz" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not compress the manual page")
endif()
file(INSTALL DESTINATION "${man_dir}/man6" TYPE FILE FILES "${PIKABO_STAGING}/pikabo.6.gz")
