/*
 * ztqQueryHistory.h: the command history: the ring of past statements,
 * \history, \\ and \n, \set history.
 */
#ifndef _ZTQ_QUERY_HISTORY_H_
#define _ZTQ_QUERY_HISTORY_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

stlStatus ztqInitHistory( stlErrorStack * aErrorStack );
stlStatus ztqAddHistory( stlChar * aCommand, stlErrorStack * aErrorStack );
void      ztqDestHistory();

ZTQ_DECLARE_CMD_FUNC( ztqCmdExecHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdSetHistory );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintHistory );

#endif /* _ZTQ_QUERY_HISTORY_H_ */
