/*
 * ztqFallback.cpp: plain stand-ins for the parts of the tool that a build
 * may lack: nothing to keep, nothing to free.  They are weak: a module's
 * own definition replaces each.
 */
#include <ztqDef.h>
#include <ztqFallback.h>

#define ZTQ_WEAK  __attribute__(( weak ))

ZTQ_WEAK stlStatus ztqDestAllNamedStmt( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestAllNamedCursor()
{
}

ZTQ_WEAK stlStatus ztqAllocSysHostVariable( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestHostVariables()
{
}

ZTQ_WEAK stlStatus ztqInitHistory( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack )
{
    STL_IGNORE( aCommand );
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

ZTQ_WEAK void ztqDestHistory()
{
}
