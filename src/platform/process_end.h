#pragma once

namespace pdv::platform {

// Ends the process with status, on Windows without the process-detach work of its libraries;
// elsewhere it returns and the caller ends as usual. Called once the program has closed and
// flushed everything it keeps: the application object is gone (Qt's threads were told to stop
// with it) and the store is closed.
//
// With mingw-w64 a thread that used a thread_local object with a destructor (Qt's regular
// expressions keep one for their JIT stack, and Qt uses them inside much of its own work) can
// fault as it ends: the thread's TLS block may be freed before the object's destructor runs.
// The loader swallows the fault, but the pthread library's key lock, held while the destructors
// run, is never released, and libstdc++'s process detach waits for that lock for ever: the program
// never ends and keeps its store's lock. The pool's threads end as the application object goes, so
// an exit after the pool ran such work often meets it.
void endWithoutLibraryTeardown(int status);

} // namespace pdv::platform
