/*
 * sto.h: dynamic-library module.
 */
#ifndef _STO_H_
#define _STO_H_ 1

#include <stl.h>

/* Loads a shared library at run time, resolves symbols by name through the returned handle and
   closes it again; a failed step returns a failure status and pushes an entry on aErrorStack. */
stlStatus stoOpenLibrary( const stlChar * aLibraryPath,
                          stlDsoHandle  * aLibraryHandle,
                          stlErrorStack * aErrorStack );
stlStatus stoGetSymbol( stlDsoHandle      aLibraryHandle,
                        const stlChar   * aSymbolName,
                        stlDsoSymHandle * aSymbolAddr,
                        stlErrorStack   * aErrorStack );
stlStatus stoCloseLibrary( stlDsoHandle aLibraryHandle, stlErrorStack * aErrorStack );

#endif /* _STO_H_ */
