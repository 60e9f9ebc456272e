/*
 * sti.h: environment module.
 */
#ifndef _STI_H_
#define _STI_H_ 1

#include <stl.h>

/* Declares calls that get, set and delete environment variables and return a status. stiGetEnv
   reports an unset name through aIsFound, with success rather than an error. */
stlStatus stiGetEnv( stlChar       * aValue,
                     stlInt32        aValueSize,
                     const stlChar * aName,
                     stlBool       * aIsFound,
                     stlErrorStack * aErrorStack );
stlStatus stiSetEnv( const stlChar * aName,
                     const stlChar * aValue,
                     stlErrorStack * aErrorStack );
stlStatus stiDelEnv( const stlChar * aName, stlErrorStack * aErrorStack );

#endif /* _STI_H_ */
