# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the template from the sources as they are now and compares it with the committed one:
# a text added, changed or removed in the code without a new template fails here.
include(${MAKE_TEMPLATE})
file(READ "${OUTPUT}" made)
file(READ "${COMMITTED}" committed)
if(NOT made STREQUAL committed)
    execute_process(COMMAND diff -u "${COMMITTED}" "${OUTPUT}" OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "po/pikabo.pot does not match the texts of the sources; run "
                        "`cmake --build build --target pikabo_update_po` and translate what "
                        "is new.\n${difference}")
endif()
