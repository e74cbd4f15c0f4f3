// A library where the client looks for the SAT library of a model that is not a SAT maker's: it
// exports neither SAT function, as a library of another device does.

#include <QtGlobal>

extern "C" {

Q_DECL_EXPORT int NotASat_Version()
{
    return 1;
}
}
