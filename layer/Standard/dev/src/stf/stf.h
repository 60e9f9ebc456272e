/*
 * stf.h: the file module behind the public stl...File functions.
 */
#ifndef _STF_H_
#define _STF_H_ 1

#include <stlDef.h>
#include <stlError.h>
#include <stlFile.h>

/*
 * Writes all aBytes, going on after short writes and interruptions.
 * A NULL error stack reports nothing: the printing path writes that way
 * so that it needs no stack of its own.
 */
stlStatus stfWrite( stlFile       * aFile,
                    const void    * aBuffer,
                    stlSize         aBytes,
                    stlSize       * aWrittenBytes,
                    stlErrorStack * aErrorStack );

stlStatus stfPutString( const stlChar * aString,
                        stlFile       * aFile,
                        stlErrorStack * aErrorStack );

#endif /* _STF_H_ */
