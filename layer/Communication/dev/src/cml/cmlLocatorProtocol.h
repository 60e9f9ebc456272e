/*
 * cmlLocatorProtocol.h: pieces the locator message writers and readers
 * share: the reply's receipt with its sequence test, and the messages of
 * one field.
 */
#ifndef _CML_LOCATOR_PROTOCOL_H_
#define _CML_LOCATOR_PROTOCOL_H_ 1

#include <cml.h>

/* 24001 for a count below zero: no message of the protocol carries one. */
stlStatus cmlLpCheckCount( stlInt64 aCount, stlErrorStack * aErrorStack );
/* 24007 unless the message last received answers the one last sent. */
stlStatus cmlLpCheckSequence( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
/* Receives the reply to the request last sent and tests its sequence. */
stlStatus cmlLpReceiveReply( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
/* A message of one string, sent at once. */
stlStatus cmlLpWriteOneString( cmlLpHandle   * aHandle,
                               stlInt16        aCmdType,
                               const stlChar * aText,
                               stlErrorStack * aErrorStack );
/* The one string of a placed message, of at most aMaxLength bytes. */
stlStatus cmlLpReadOneString( cmlLpHandle   * aHandle,
                              stlChar       * aBuffer,
                              stlInt16        aSize,
                              stlInt64        aMaxLength,
                              stlErrorStack * aErrorStack );
/* A member location: name, host, port and DB_HOME, each string within its limit. */
stlStatus cmlLpWriteMember( cmlLpHandle   * aHandle,
                            cmpCursor     * aCursor,
                            const stlChar * aName,
                            const stlChar * aHost,
                            stlUInt16       aPort,
                            const stlChar * aHome,
                            stlErrorStack * aErrorStack );
stlStatus cmlLpReadMember( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           stlChar       * aName,
                           stlInt64        aNameSize,
                           stlChar       * aHost,
                           stlInt64        aHostSize,
                           stlUInt16     * aPort,
                           stlChar       * aHome,
                           stlInt64        aHomeSize,
                           stlErrorStack * aErrorStack );

#endif /* _CML_LOCATOR_PROTOCOL_H_ */
