# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Writes the translators' template, OUTPUT, from every text of the program, the desktop entry,
# the AppStream file and the data generator (the help pages and the driver page) under
# SOURCE_DIR. Run as `cmake -DSOURCE_DIR=... -DOUTPUT=... -DXGETTEXT=... -DMETAINFO_ITS=... -P MakeTemplate.cmake`.
# The sources are found anew at each run, so a text in a new file is never left out; the
# template names files without line numbers and carries no creation date, so it changes only
# when a text does.

file(GLOB_RECURSE program_sources RELATIVE "${SOURCE_DIR}"
     "${SOURCE_DIR}/shell/*.cpp" "${SOURCE_DIR}/shell/*.h"
     "${SOURCE_DIR}/platform/*.cpp" "${SOURCE_DIR}/platform/*.h"
     "${SOURCE_DIR}/graphics/*.cpp" "${SOURCE_DIR}/graphics/*.h"
     "${SOURCE_DIR}/audio/*.cpp" "${SOURCE_DIR}/audio/*.h"
     "${SOURCE_DIR}/scenes/*.cpp" "${SOURCE_DIR}/scenes/*.h"
     "${SOURCE_DIR}/resources/*.cpp" "${SOURCE_DIR}/resources/*.h")
list(SORT program_sources)
file(GLOB generator_sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tools/datagen/*.py")
list(SORT generator_sources)

set(common --package-name=pikabo "--copyright-holder=The Pikabo developers"
    --from-code=UTF-8 --add-comments=TRANSLATORS: --no-wrap
    --add-location=file
    --directory=${SOURCE_DIR} --output=${OUTPUT}.new)

function(run_xgettext)
    # Its warnings are about header fields filled in below.
    execute_process(COMMAND "${XGETTEXT}" ${common} ${ARGN} RESULT_VARIABLE status
                    ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "xgettext failed on ${ARGN}:\n${errors}")
    endif()
endfunction()

file(REMOVE "${OUTPUT}.new")
run_xgettext(--language=C++ --keyword=Translate --keyword=TranslatableText ${program_sources})
run_xgettext(--join-existing --language=Desktop resources/desktop/desktop.in)
run_xgettext(--join-existing --its=${METAINFO_ITS}
             resources/desktop/metainfo.xml.in)
if(generator_sources)
    run_xgettext(--join-existing --language=Python --keyword=_ --keyword=N_ ${generator_sources})
endif()

file(READ "${OUTPUT}.new" template)
string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" template "${template}")
string(REPLACE "SOME DESCRIPTIVE TITLE." "The texts of Pikabo, to translate." template "${template}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" template "${template}")
file(WRITE "${OUTPUT}" "${template}")
file(REMOVE "${OUTPUT}.new")
