# What keeps a build of the whole tree short: Qt's headers precompiled, the libraries compiled
# a batch of files at a time, a fast linker for a hundred test programs, and, where asked, less
# debug information.

# Line tables are enough for a backtrace and a sanitizer's report, and compile in three quarters
# of the time of full debug information.
option(PDV_LINE_TABLES_ONLY "Debug information of line tables only (-g1)" OFF)
if(PDV_LINE_TABLES_ONLY)
    add_compile_options($<$<CONFIG:Debug,RelWithDebInfo>:-g1>)
endif()

# Qt's headers are most of what every file compiles. They are precompiled once for the targets
# without widgets and once for those with, each in a target of its own that links no more than
# the headers need: a compiler takes a precompiled header only where every macro it was made
# with is defined alike, and every target that uses one defines at least these.
option(PDV_PRECOMPILED_HEADERS "Precompile the Qt headers most files include" ON)

if(PDV_PRECOMPILED_HEADERS)
    set(pdv_core_headers
        <QByteArray> <QDateTime> <QDebug> <QDir> <QFile> <QJsonArray> <QJsonDocument>
        <QJsonObject> <QJsonValue> <QList> <QNetworkAccessManager> <QNetworkReply> <QObject>
        <QPointer> <QRegularExpression> <QString> <QTimer> <QUrl> <QVariant>
        <qcoro/qcorotask.h> <functional> <memory> <optional>)
    set(pdv_widgets_headers
        <QFrame> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QPainter> <QPushButton>
        <QScrollArea> <QTableWidget> <QToolButton> <QVBoxLayout> <QWidget>)

    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp CONTENT "")
    add_library(pdv_precompiled_core OBJECT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
    target_link_libraries(pdv_precompiled_core
        PRIVATE Qt6::Core Qt6::Network pdv_qcoro pdv_warnings)
    target_precompile_headers(pdv_precompiled_core PRIVATE ${pdv_core_headers})

    add_library(pdv_precompiled_widgets OBJECT ${CMAKE_BINARY_DIR}/precompiled_headers.cpp)
    target_link_libraries(pdv_precompiled_widgets
        PRIVATE Qt6::Widgets Qt6::Network pdv_qcoro pdv_warnings)
    target_precompile_headers(pdv_precompiled_widgets
        PRIVATE ${pdv_core_headers} ${pdv_widgets_headers})
    # Their one source is empty: nothing to moc.
    set_target_properties(pdv_precompiled_core pdv_precompiled_widgets PROPERTIES AUTOMOC OFF)
endif()

# Compiles a target with the precompiled Qt headers, "core" or "widgets".
function(pdv_use_precompiled_headers target kind)
    if(PDV_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM pdv_precompiled_${kind})
    endif()
endfunction()

# The libraries without widgets compile their files in batches. A batch shares one file scope,
# so the file-local helpers of two files of such a library may not share a name. (The screens'
# files each name their own colours and sizes alike, and compile one by one.)
option(PDV_UNITY_BUILD "Compile the libraries without widgets in batches of files" ON)

function(pdv_compile_in_batches target)
    if(PDV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
endfunction()

# mold links a test program in a fraction of the time of the default linker. It links ELF
# programs only: mingw's gcc takes the option and links with GNU ld anyway.
if(NOT WIN32)
    find_program(PDV_MOLD mold)
    if(PDV_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()
