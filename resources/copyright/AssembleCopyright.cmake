# SPDX-FileCopyrightText: 2026 The Pikabo developers
# SPDX-License-Identifier: GPL-3.0-or-later

cmake_minimum_required(VERSION 3.20)

# Joins the copyright file from its parts: cmake -DPARTS=a;b;c -DLICENSES=l -DOUTPUT=o -P this.
# PARTS are the header and the Files paragraphs, in order (a later paragraph wins where two
# match a file); LICENSES holds a stand-alone License paragraph for every short name in use.
# The joined file carries only the licences its Files paragraphs name, and the build stops
# when one names a licence that has no text, or a Files paragraph lacks a field.

# Paragraphs are split on blank lines into a CMake list, so the list's own separators and
# brackets in the text are masked first.
function(pikabo_read_paragraphs file out)
    file(READ "${file}" text)
    string(REPLACE ";" "@SEMICOLON@" text "${text}")
    string(REPLACE "[" "@OPEN@" text "${text}")
    string(REPLACE "]" "@CLOSE@" text "${text}")
    string(REGEX REPLACE "\n([ \t]*\n)+" ";" text "${text}")
    string(REGEX REPLACE "^\n+|\n+$" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The short names of a License field, "Apache-2.0 and (MIT or GPL-3+)" giving three.
function(pikabo_license_names field out)
    string(REGEX REPLACE "[(),]" " " field "${field}")
    string(REGEX MATCHALL "[^ \t]+" words "${field}")
    list(REMOVE_ITEM words and or)
    set(${out} "${words}" PARENT_SCOPE)
endfunction()

function(pikabo_field paragraph name out)
    set(value "")
    if("\n${paragraph}" MATCHES "\n${name}:[ \t]*([^\n]*)")
        set(value "${CMAKE_MATCH_1}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(joined "")
set(used "")
list(GET PARTS 0 header_file)
foreach(part IN LISTS PARTS)
    pikabo_read_paragraphs("${part}" paragraphs)
    foreach(paragraph IN LISTS paragraphs)
        if(paragraph MATCHES "^Files:")
            pikabo_field("${paragraph}" Copyright copyright)
            pikabo_field("${paragraph}" License license)
            if(license STREQUAL "" OR NOT paragraph MATCHES "\nCopyright:")
                message(FATAL_ERROR "${part}: a Files paragraph without Copyright or License:\n"
                                    "${paragraph}")
            endif()
            pikabo_license_names("${license}" names)
            list(APPEND used ${names})
        elseif(NOT part STREQUAL header_file)
            message(FATAL_ERROR "${part}: only Files paragraphs belong here:\n${paragraph}")
        endif()
        list(APPEND joined "${paragraph}")
    endforeach()
endforeach()
list(REMOVE_DUPLICATES used)

set(defined "")
pikabo_read_paragraphs("${LICENSES}" paragraphs)
foreach(paragraph IN LISTS paragraphs)
    pikabo_field("${paragraph}" License name)
    if(NOT paragraph MATCHES "^License:" OR name STREQUAL "")
        message(FATAL_ERROR "${LICENSES}: only License paragraphs belong here:\n${paragraph}")
    endif()
    list(APPEND defined "${name}")
    if(name IN_LIST used)
        list(APPEND joined "${paragraph}")
    endif()
endforeach()
foreach(name IN LISTS used)
    if(NOT name IN_LIST defined)
        message(FATAL_ERROR "licence \"${name}\" is named but ${LICENSES} has no text for it")
    endif()
endforeach()

list(JOIN joined "\n\n" text)
string(REPLACE "@SEMICOLON@" ";" text "${text}")
string(REPLACE "@OPEN@" "[" text "${text}")
string(REPLACE "@CLOSE@" "]" text "${text}")
file(WRITE "${OUTPUT}" "${text}\n")
