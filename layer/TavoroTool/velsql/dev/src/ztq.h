/*
 * ztq.h: the tool's one header: the shared types and globals, then one
 * header per module.
 */
#ifndef _ZTQ_H_
#define _ZTQ_H_ 1

#include <ztqDef.h>
#include <ztqMain.h>
#include <ztqDisplay.h>
#include <ztqOdbcBridge.h>
#include <ztqCmdParser.h>
#include <ztqCommand.h>
#include <ztqSqlParser.h>
#include <ztqExecute.h>
#include <ztqHostVariable.h>
#include <ztqNamedStmt.h>
#include <ztqNamedCursor.h>
#include <ztqQueryHistory.h>
#include <ztqEditCommand.h>
#include <ztqDesc.h>
#include <ztqPrintDDL.h>
#include <ztqXa.h>
#include <ztqStartup.h>

#endif /* _ZTQ_H_ */
