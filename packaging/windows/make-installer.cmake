# Packs a Windows build into its installer: installs the build into a fresh staging folder, lists
# the staged files for the installer and its uninstaller, and runs makensis on pdv.nsi.
#   cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DMAKENSIS=... -DSCRIPT=.../pdv.nsi -DVERSION=2.0
#         -DARCH=win64|win32 -DOUTPUT=.../TarvikPDV-2.0-win64-setup.exe -P make-installer.cmake
# The installer target of a Windows build runs it.
cmake_minimum_required(VERSION 3.25)

foreach(variable BUILD_DIR STAGE_DIR SCRIPT VERSION ARCH OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "make-installer.cmake needs -D${variable}=...")
    endif()
endforeach()
if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis was not found: install Debian's nsis (scripts/install-deps)")
endif()

# A file left from an earlier build would be packed as well.
file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE_DIR} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The uninstaller removes the files it installed by name, then their folders if empty, rather
# than the whole folder: a shop may have chosen a folder that holds other files, and the SAT
# maker's library it put in the program's folder is its own.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
set(install_lines "")
set(uninstall_lines "")
set(folders "")
set(current_folder "-")
set(size 0)
foreach(file ${files})
    cmake_path(GET file PARENT_PATH folder)
    if(NOT folder STREQUAL current_folder)
        set(windows_folder "$INSTDIR")
        if(folder)
            string(REPLACE "/" "\\" windows_subfolder "${folder}")
            string(APPEND windows_folder "\\${windows_subfolder}")
        endif()
        string(APPEND install_lines "    SetOutPath \"${windows_folder}\"\n")
        set(current_folder "${folder}")
    endif()
    string(APPEND install_lines "    File \"${STAGE_DIR}/${file}\"\n")
    string(REPLACE "/" "\\" windows_file "$INSTDIR/${file}")
    string(APPEND uninstall_lines "    Delete \"${windows_file}\"\n")
    while(folder AND NOT folder IN_LIST folders)
        list(APPEND folders "${folder}")
        cmake_path(GET folder PARENT_PATH folder)
    endwhile()
    file(SIZE ${STAGE_DIR}/${file} file_size)
    math(EXPR size "${size} + ${file_size}")
endforeach()
# A folder sorts before the folders inside it: in reverse, each is empty when it is removed.
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
    string(REPLACE "/" "\\" windows_folder "$INSTDIR/${folder}")
    string(APPEND uninstall_lines "    RMDir \"${windows_folder}\"\n")
endforeach()

set(files_nsh ${BUILD_DIR}/installer-files.nsh)
file(WRITE ${files_nsh}
     "; Written by make-installer.cmake from ${STAGE_DIR}\n"
     "!macro PDV_INSTALL_FILES\n${install_lines}!macroend\n"
     "!macro PDV_UNINSTALL_FILES\n${uninstall_lines}!macroend\n")
math(EXPR size_kib "(${size} + 1023) / 1024")
string(REPLACE "." ";" file_version "${VERSION}")
list(LENGTH file_version numbers)
while(numbers LESS 4)
    list(APPEND file_version 0)
    math(EXPR numbers "${numbers} + 1")
endwhile()
list(JOIN file_version "." file_version)

execute_process(
    COMMAND ${MAKENSIS} -V2 -NOCD -INPUTCHARSET UTF8
        -DPDV_VERSION=${VERSION}
        -DPDV_FILE_VERSION=${file_version}
        -DPDV_ARCH=${ARCH}
        -DPDV_FILES=${files_nsh}
        -DPDV_SIZE_KIB=${size_kib}
        -DPDV_OUTPUT=${OUTPUT}
        ${SCRIPT}
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Installer: ${OUTPUT}")
