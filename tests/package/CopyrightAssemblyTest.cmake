# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Each case joins a header, one part of Files paragraphs and a licence part, and either
# expects the build to stop with a message naming the fault, or expects the joined file to
# hold exactly the licences in use.
cmake_minimum_required(VERSION 3.20)

set(header "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\nUpstream-Name: T\n")
set(licenses "License: GPL-3+\n GPL text; with a semicolon [and brackets].\n\nLicense: MIT\n MIT text.\n\nLicense: OFL-1.1\n OFL text.\n")

# run(name files-part licence-part expected-result expected-text)
function(run name files licence_part expect_ok expect)
    set(dir "${WORK}/${name}")
    file(REMOVE_RECURSE "${dir}")
    file(WRITE "${dir}/header.dep5" "${header}")
    file(WRITE "${dir}/files.dep5" "${files}")
    file(WRITE "${dir}/licenses.dep5" "${licence_part}")
    execute_process(COMMAND ${CMAKE_COMMAND} "-DPARTS=${dir}/header.dep5;${dir}/files.dep5"
                            -DLICENSES=${dir}/licenses.dep5 -DOUTPUT=${dir}/copyright
                            -P ${ASSEMBLER}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 0)
        set(passed TRUE)
        file(READ "${dir}/copyright" text)
    else()
        set(passed FALSE)
        string(REGEX REPLACE "[ \n]+" " " text "${out}") # messages come wrapped
    endif()
    if(NOT passed STREQUAL expect_ok OR NOT text MATCHES "${expect}")
        message(SEND_ERROR "case ${name}: status ${status}, expected to match \"${expect}\":\n${text}")
    endif()
endfunction()

set(gpl "Files: *\nCopyright: 2026 The Pikabo developers\nLicense: GPL-3+\n")

# Only the licences in use are joined, after the Files paragraphs, their text intact.
run(used_only "${gpl}" "${licenses}" TRUE
    "^Format: [^\n]*\nUpstream-Name: T\n\nFiles: \\*\nCopyright: 2026 The Pikabo developers\nLicense: GPL-3\\+\n\nLicense: GPL-3\\+\n GPL text; with a semicolon \\[and brackets\\]\\.\n$")
# Every name of an expression counts, in any order of and/or and brackets.
run(expression "${gpl}\nFiles: data/*\nCopyright: 2000 F. W.\nLicense: (MIT or OFL-1.1) and GPL-3+\n"
    "${licenses}" TRUE "License: MIT\n MIT text\\.\n\nLicense: OFL-1.1\n OFL text\\.\n$")
# Blank lines made of spaces, or several in a row, still part paragraphs.
run(loose_blank_lines "${gpl}  \n\n\nFiles: a\nCopyright: x\nLicense: MIT\n" "${licenses}" TRUE
    "License: GPL-3\\+\n\nFiles: a\n")
# A licence named without a text stops the build.
run(unknown_licence "Files: *\nCopyright: x\nLicense: GPL-3+ and CC-BY-4.0\n" "${licenses}"
    FALSE "licence \"CC-BY-4.0\" is named")
# A Files paragraph needs both Copyright and License.
run(no_copyright "Files: *\nLicense: MIT\n" "${licenses}" FALSE "without Copyright or License")
run(no_licence "Files: *\nCopyright: x\n" "${licenses}" FALSE "without Copyright or License")
# Each part holds only its own kind of paragraph.
run(licence_among_files "${gpl}\nLicense: MIT\n text\n" "${licenses}" FALSE
    "only Files paragraphs")
run(files_among_licences "${gpl}" "${licenses}\n${gpl}" FALSE "only License paragraphs")
