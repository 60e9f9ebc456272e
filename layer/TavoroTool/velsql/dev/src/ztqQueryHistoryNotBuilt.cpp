/*
 * ztqQueryHistoryNotBuilt.cpp: the stand-ins of ztqQueryHistory until the
 * module lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqQueryHistory.h>

/* Nothing is kept, so nothing is freed. */
stlStatus ztqInitHistory( stlErrorStack * aErrorStack )
{
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack )
{
    STL_IGNORE( aCommand );
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

void ztqDestHistory()
{
}

ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdExecHistory )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdSetHistory )
ZTQ_NOT_BUILT_CMD_FUNC( ztqCmdPrintHistory )
