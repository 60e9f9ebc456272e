/*
 * cmlCommandTest.cpp: every command's bytes and every result reader over
 * a socket pair, with the results written out byte by byte: error
 * results, handshakes, connection commands, execution results and
 * notices, fetch, description, target types, binding, statement
 * attributes and XA.
 */
#include <deque>
#include <functional>

#include <cmlTestUtil.h>
#include <cmpProtocol.h>

using namespace cmltest;

namespace
{

// Each test plays the peer end of the link itself, on the same thread as the handle under test.
// Writer tests call a cmlWrite function and compare sent(); reader tests queue bytes with reply()
// or replyHex() and only then call a cmlRead function, so the whole answer has to be fed before it
// is read. The bool parameter picks the wire byte order, so every body runs once per order.
class CommandTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // Both checks are fatal: when either fails, googletest skips the test body, so no test
        // runs with a null mHandle or mStack.
        ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
        ASSERT_TRUE( mPair.open( 1024, GetParam() ) );
        mHandle = &mPair.mHandle;
        mStack  = &mPair.mErrorStack;
    }

    // True when multi-byte fields travel most significant byte first. Expected bytes and
    // hand-built replies both follow it, so one test body covers both orders.
    bool big() const { return GetParam(); }

    /* The payload of the one message sent since the last call. */
    std::string sent()
    {
        // Commands gather in the handle until cmlSendPacket runs, so writers called in a row come
        // back as one string. The status goes through EXPECT_EQ because a fatal ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
        // The drained bytes are split into packets, the headers are dropped and the payloads
        // joined. Expected strings therefore never hold header bytes, and a message spread over
        // several packets compares as one piece.
        return ToHex( Concat( mPair.payloads( mPair.drain() ) ) );
    }

    // Numbers the message and advances mSequence, so successive replies on one link carry 0, 1, 2
    // and so on. A test that feeds mPair directly has to pass the number itself.
    void reply( ReplyWriter & aWriter, bool aEnd = false ) { mPair.feed( aWriter.message( mSequence++ ), aEnd ); }

    /* A fresh link of 1024-byte packets, for a case after one that broke the last. */
    bool reopen()
    {
        mPair.close();
        // The new link counts its messages from 0 again; without the reset the first reply after a
        // reopen would carry the number left over from the old link.
        mSequence = 0;
        // mHandle and mStack need no new assignment, since they point at members of mPair and
        // those keep their addresses across close and open.
        return mPair.open( 1024, big() );
    }

    /* A reply of raw payload bytes, in one packet. */
    void replyHex( const std::string & aHex, bool aEnd = false )
    {
        // The bytes go in exactly as given and do not pass through the byte order, so multi-byte
        // fields in aHex must suit both runs. The cases here use single bytes and marked integers
        // such as 82 10 00, which look the same in either order.
        ReplyWriter sWriter = mPair.writer();
        sWriter.raw( HexBytes( aHex.c_str() ) );
        reply( sWriter, aEnd );
    }

    // Picks the expected hex for the current run. The aNative strings are written least
    // significant byte first, so 4242 is 92 10 00 00 there and 00 00 10 92 in aBig.
    std::string order( const char * aNative, const char * aBig ) const { return big() ? aBig : aNative; }

    // Owns the handle, the error stack and both ends of the link; mHandle and mStack only borrow
    // from it.
    WirePair        mPair;
    cmlHandle     * mHandle = nullptr;
    stlErrorStack * mStack = nullptr;
    uint8_t         mSequence = 0;
};

/*
 * Writers
 */

TEST_P( CommandTest, ConnectCarriesDigestProcessCharsetAndOffsetInWireOrder )
{
    // The digest is 40 hex digits sent as text, so its length prefix is 28, which is 40 in
    // hexadecimal.
    const char * sDigest = "e5e9fa1ba31ecd1ae84f75caaa474f3a663f05f4";
    ASSERT_EQ( cmlWriteConnectCommand( mHandle, CML_CONTROL_ALONE, "U1", sDigest, NULL, NULL, "velsql", 4242, 1,
                                       32400, 1, 0, 0, mStack ), STL_SUCCESS );
    std::string sDigestHex = ToHex( Bytes( sDigest, sDigest + 40 ) );
    // After type 02 and control 03 come the user, the digest, two empty passwords as 00 00 and the
    // program name, each behind a length byte. The process number takes four bytes, the next
    // argument two and 32400 four, all in wire order; the last three arguments take one byte each.
    EXPECT_EQ( sent(), "02 03 02 55 31 28 " + sDigestHex + " 00 00 06 76 65 6C 73 71 6C " +
                       order( "92 10 00 00 01 00 90 7E 00 00", "00 00 10 92 00 01 00 00 7E 90" ) + " 01 00 00" );

    /* changing the password: no digest, both passwords as given */
    ASSERT_EQ( cmlWriteConnectCommand( mHandle, CML_CONTROL_ALONE, "U1", "", "new", "old", "p", 1, 1, 0, 1, 2, 1,
                                       mStack ), STL_SUCCESS );
    // The empty digest still takes its place as a single 00, so the two passwords after it keep
    // their positions. Then come the one-letter name and 1, 1 and 0 in widths of four, two and
    // four bytes.
    EXPECT_EQ( sent(), "02 03 02 55 31 00 03 6E 65 77 03 6F 6C 64 01 70 " +
                       order( "01 00 00 00 01 00 00 00 00 00", "00 00 00 01 00 01 00 00 00 00" ) + " 01 02 01" );
}

// The expected strings have no variant per byte order. The integers here use a marked form that is
// big-endian in both runs: a small value is one byte, 82 announces two bytes and 81 announces
// four.
TEST_P( CommandTest, ShortConnectionCommandsHaveTheirFixedBytes )
{
    struct Case { std::function<stlStatus()> mWrite; const char * mHex; };
    // The values sit on both sides of the signed 16-bit range. 32400 goes as 82 7E 90 and -18000
    // as 82 B9 B0, but 36000 is past 32767: as two bytes, 8C A0 would read back negative, so it
    // takes 81 00 00 8C A0.
    stlInt32 s32400 = 32400, sMinus18000 = -18000, s36000 = 36000;
    // The writers are wrapped in lambdas so that each one runs inside the loop, just before its
    // own sent(). Called while the table is built, they would all land in one message.
    const Case sCases[] = {
        { [&] { return cmlWriteTransactionCommand( mHandle, CML_CONTROL_ALONE, 1, mStack ); }, "09 03 01" },
        { [&] { return cmlWriteTransactionCommand( mHandle, CML_CONTROL_ALONE, 0, mStack ); }, "09 03 00" },
        { [&] { return cmlWriteSetConnAttrCommand( mHandle, 3, 2, 2, &s32400, 4, mStack ); }, "05 03 02 02 82 7E 90" },
        { [&] { return cmlWriteSetConnAttrCommand( mHandle, 3, 2, 2, &sMinus18000, 4, mStack ); },
          "05 03 02 02 82 B9 B0" },
        { [&] { return cmlWriteSetConnAttrCommand( mHandle, 3, 2, 2, &s36000, 4, mStack ); },
          "05 03 02 02 81 00 00 8C A0" },
        { [&] { return cmlWriteSetConnAttrCommand( mHandle, 3, 1, 1, "ab", 2, mStack ); }, "05 03 01 01 02 61 62" },
        { [&] { return cmlWriteStartupCommand( mHandle, 3, mStack ); }, "1A 03" },
        { [&] { return cmlWriteDisconnectCommand( mHandle, mStack ); }, "03 03" },
        { [&] { return cmlWriteXaCloseCommand( mHandle, mStack ); }, "1B 03" },
    };
    for( const Case & sCase : sCases )
    {
        ASSERT_EQ( sCase.mWrite(), STL_SUCCESS );
        EXPECT_EQ( sent(), sCase.mHex );
    }
}

// A statement id is written in full once per message: id 7 is 00 07 the first time and FE in the
// commands that follow. Id -1 is FF each time, also when repeated. The control byte after the type
// is 1 for the head of a group, 0 inside it, 2 for the tail and 3 for a command alone.
TEST_P( CommandTest, StatementCommandsNameTheStatementOnceAndRepeatIt )
{
    struct Case { std::function<void()> mWrite; const char * mHex; };
    const Case sCases[] = {
        { [&] { cmlWritePrepareCommand( mHandle, CML_CONTROL_HEAD, -1, "SELECT 1", 8, mStack );
                // The second and third commands name the same statement -1, and both write FF for
                // it rather than the FE used for a repeated real id.
                cmlWriteNumResultColsCommand( mHandle, CML_CONTROL_NONE, -1, mStack );
                cmlWriteNumParamsCommand( mHandle, CML_CONTROL_TAIL, -1, mStack ); },
          "0A 01 FF 08 53 45 4C 45 43 54 20 31 15 00 FF 14 02 FF" },
        { [&] { cmlWriteExecuteCommand( mHandle, CML_CONTROL_HEAD, 7, 1, mStack );
                // Id 7 was named by the Execute in front, so this command and the Fetch after it
                // write FE. The Fetch ends with 1000 as 82 03 E8.
                cmlWriteTargetTypeCommand( mHandle, CML_CONTROL_NONE, 7, mStack );
                cmlWriteFetchCommand( mHandle, CML_CONTROL_TAIL, 7, 1, 1000, mStack ); },
          "0C 01 00 07 01 0F 00 FE 0E 02 FE 01 82 03 E8" },
        { [&] { cmlWriteExecDirectCommand( mHandle, CML_CONTROL_ALONE, 7, 1, "X", 1, mStack ); },
          "0B 03 00 07 01 01 58" },
        { [&] { stlInt32 sTimeout = 30;
                // The attribute value is handed over through a pointer with its size, yet on the
                // wire 30 shrinks to the single byte 1E after the attribute 9 and the kind 2.
                cmlWriteSetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, -1, 9, 2, &sTimeout, 4, mStack ); },
          "13 03 FF 09 02 1E" },
        { [&] { cmlWriteGetStmtAttrCommand( mHandle, CML_CONTROL_ALONE, 5, 7, 0, mStack ); }, "12 03 00 05 07 00" },
        { [&] { cmlWriteSetCursorNameCommand( mHandle, CML_CONTROL_ALONE, 5, "C1", mStack ); },
          "17 03 00 05 02 43 31" },
        { [&] { cmlWriteGetCursorNameCommand( mHandle, CML_CONTROL_ALONE, 5, mStack ); }, "16 03 00 05" },
        { [&] { cmlWriteSetPosCommand( mHandle, CML_CONTROL_ALONE, 5, 300, 0, mStack ); }, "18 03 00 05 82 01 2C 00" },
        { [&] { cmlWriteCloseCursorCommand( mHandle, CML_CONTROL_ALONE, 5, mStack ); }, "19 03 00 05" },
        { [&] { cmlWriteFreeStmtCommand( mHandle, CML_CONTROL_ALONE, 5, 1, mStack ); }, "06 03 00 05 01" },
        { [&] { cmlWriteDescribeColCommand( mHandle, CML_CONTROL_ALONE, 5, 2, mStack ); }, "08 03 00 05 02" },
        { [&] { cmlWriteParameterTypeCommand( mHandle, CML_CONTROL_ALONE, 5, 1, mStack ); }, "23 03 00 05 01" },
        { [&] { cmlWriteTargetTypeWithNameCommand( mHandle, CML_CONTROL_ALONE, 5, mStack ); }, "27 03 00 05" },
        { [&] { cmlWriteGetOutBindDataCommand( mHandle, CML_CONTROL_NONE, 5, 2, mStack ); }, "0D 00 00 05 02" },
        { [&] { cmlWriteBindTypeCommand( mHandle, CML_CONTROL_ALONE, 5, 1, 1, DTL_TYPE_VARCHAR, 20,
                                         DTL_NOT_APPLICABLE, 1, 0, mStack ); },
          "10 03 00 05 01 01 0A 14 81 80 00 00 00 01 00" },
    };
    for( const Case & sCase : sCases )
    {
        sCase.mWrite();
        // The lambdas drop the writers' statuses, so an empty error stack is what shows that every
        // command of the group was accepted.
        EXPECT_EQ( stlGetErrorStackDepth( mStack ), 0 );
        // The comparison also flushes the message, which is why the next case names statement 5 in
        // full again instead of as FE.
        EXPECT_EQ( sent(), sCase.mHex );
    }
}

TEST_P( CommandTest, HandshakeRoleTakesATwoBytePrefixInWireOrder )
{
    // 300 is too long for a one-byte length prefix. FE announces a two-byte length, and unlike the
    // marked integers that length follows the wire order: 2C 01 or 01 2C.
    std::string sRole( 300, 'R' );
    ASSERT_EQ( cmlWriteHandshakeCommand( mHandle, sRole.c_str(), mStack ), STL_SUCCESS );
    std::string sBytes = sent();
    // Fourteen characters of spaced hex are five bytes: type, control, the FE mark and the two
    // length bytes.
    EXPECT_EQ( sBytes.substr( 0, 14 ), "01 03 FE " + order( "2C 01", "01 2C" ) );
    // Every byte prints as two digits and a space except the last, which has no space: 305 bytes
    // give 305 * 3 - 1 = 914 characters.
    EXPECT_EQ( sBytes.size(), ( 5 + 300 ) * 3 - 1 );
}

TEST_P( CommandTest, BindDataSendsWireOrderImagesAndLeavesTheCallersValuesAlone )
{
    // 256 has its only set bit in the second byte, so an image in the wrong order cannot pass: it
    // is 00 01 00 00 one way and 00 00 01 00 the other.
    stlInt32     sInteger = 256;
    stlInt64     sBig     = 0x0102030405060708;
    // The middle value has length 0, which is how a NULL is marked. It goes out as the single byte
    // 00, and its null pointer is not needed for that.
    dtlDataValue sValues[3] = {
        { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sInteger },
        { DTL_TYPE_NATIVE_INTEGER, 4, 0, NULL },
        { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sInteger },
    };
    dtlDataValue sBigValue = { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sBig };
    dtlDataValue sText     = { DTL_TYPE_VARCHAR, 8, 3, (void *)"abc" };

    // Writes only the head: statement 5, four columns, three rows. Each column follows through its
    // own cmlWriteBindDataCommand, in column order, so the four calls below must match the count
    // given here.
    ASSERT_EQ( cmlWriteBindDataBeginCommand( mHandle, CML_CONTROL_ALONE, 5, 4, 3, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 3, sValues, mStack ), STL_SUCCESS );
    // STL_TRUE marks a column without input. It is written as the single byte FF, with no type and
    // no values, whatever the row count, and its value array may be NULL.
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_TRUE, 3, NULL, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 1, &sBigValue, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 1, &sText, mStack ), STL_SUCCESS );
    // A column with input is its type byte and then each value behind its length: 02, then 04 with
    // an image, 00 for the NULL, and 04 with the image again. FF is the column without input, 03
    // 08 opens the eight-byte integer and 0A 03 the text.
    EXPECT_EQ( sent(), "11 03 00 05 04 03 02 04 " + order( "00 01 00 00", "00 00 01 00" ) + " 00 04 " +
                       order( "00 01 00 00", "00 00 01 00" ) + " FF 03 08 " +
                       order( "08 07 06 05 04 03 02 01", "01 02 03 04 05 06 07 08" ) + " 0A 03 61 62 63" );
    /* the same buffers can be sent again as they are */
    EXPECT_EQ( sInteger, 256 );
    EXPECT_EQ( sBig, 0x0102030405060708 );

    /* a fixed-width value of another length is not an image */
    dtlDataValue sShort = { DTL_TYPE_NATIVE_INTEGER, 4, 2, &sInteger };
    // The length says 2 where the type is four bytes wide. The writer compares it with the type's
    // width and fails, although the buffer behind it is large enough.
    EXPECT_EQ( cmlWriteBindDataCommand( mHandle, STL_FALSE, 1, &sShort, mStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_STRING_LENGTH );
}

/*
 * The one-pass BindData writer against the head and per-parameter writers:
 * the same packets, boundaries included, with large and 64-byte packets,
 * and the same failure for a fixed-width value of another length.
 */
TEST_P( CommandTest, BindDataInOnePassSendsThePacketsOfTheHeadAndParameterWriters )
{
    // The middle integer is -1 but is passed with length 0 below, so the length alone has to make
    // it NULL, whatever its buffer holds.
    stlInt32     sIntegers[3] = { 256, -1, 7 };
    stlInt64     sBig = 0x0102030405060708;
    stlFloat64   sDouble = -2.5;
    std::string  sLong( 300, 'L' );
    std::string  sTexts[3] = { "abc", "", std::string( 253, 'x' ) };
    // Each array gives one column's values for up to three rows. The one-row cases use only the
    // first element, so what a case sends depends on mRows as well as on the columns.
    dtlDataValue sIntegerValues[3] = {
        { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sIntegers[0] },
        { DTL_TYPE_NATIVE_INTEGER, 4, 0, &sIntegers[1] },
        { DTL_TYPE_NATIVE_INTEGER, 4, 4, &sIntegers[2] },
    };
    dtlDataValue sBigValues[3] = {
        { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sBig },
        { DTL_TYPE_NATIVE_BIGINT, 8, 8, &sBig },
        { DTL_TYPE_NATIVE_BIGINT, 8, 0, &sBig },
    };
    dtlDataValue sDoubleValues[3] = {
        { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sDouble },
        { DTL_TYPE_NATIVE_DOUBLE, 8, 0, &sDouble },
        { DTL_TYPE_NATIVE_DOUBLE, 8, 8, &sDouble },
    };
    // The lengths 3, 300 and 253 bring in both prefix forms, one byte and the longer marked one,
    // and a text that cannot fit in one 64-byte packet.
    dtlDataValue sTextValues[3] = {
        { DTL_TYPE_VARCHAR, 300, 3, sTexts[0].data() },
        { DTL_TYPE_VARCHAR, 300, 300, sLong.data() },
        { DTL_TYPE_VARCHAR, 300, 253, sTexts[2].data() },
    };
    dtlDataValue sShortValue = { DTL_TYPE_NATIVE_INTEGER, 4, 2, &sIntegers[0] };

    struct Case
    {
        const char                * mWhy;
        stlInt64                    mPacketSize;
        // One entry per column, pointing at its values; NULL stands for a column without input.
        std::vector<dtlDataValue *> mColumns;
        stlInt64                    mRows;
    };
    // The order of columns differs between the large and the 64-byte cases, so different values
    // fall on packet boundaries. The last case fails in its second column, after the first has
    // already been written.
    const Case sCases[] = {
        { "one row of each kind", 1024, { sIntegerValues, NULL, sBigValues, sDoubleValues, sTextValues }, 1 },
        { "three rows of each kind", 1024, { sIntegerValues, sBigValues, NULL, sDoubleValues, sTextValues }, 3 },
        { "three rows in 64-byte packets", 64, { sTextValues, sIntegerValues, NULL, sBigValues, sDoubleValues }, 3 },
        { "no input at all", 64, { NULL, NULL }, 2 },
        { "a short fixed-width value", 1024, { sIntegerValues, &sShortValue }, 1 },
    };

    std::vector<Case> sAll( std::begin( sCases ), std::end( sCases ) );
    /* one row around the end of a 64-byte packet, an empty text last: in place, or by the parts once it would not fit */
    std::vector<dtlDataValue> sTails;
    std::string               sTailText( 64, 't' );
    dtlDataValue              sEmpty = { DTL_TYPE_VARCHAR, 64, 0, sTailText.data() };
    // The cases keep pointers to elements of sTails. Reserving room for all 64 keeps the vector
    // from moving its elements, which would leave the pointers of earlier cases dangling.
    sTails.reserve( 64 );
    // Growing the text one byte at a time from 0 to 63 moves the end of the row across the
    // packet's end, so every split position around the boundary is met once.
    for( stlInt32 sLength = 0; sLength < 64; sLength++ )
    {
        sTails.push_back( { DTL_TYPE_VARCHAR, 64, sLength, sTailText.data() } );
        sAll.push_back( { "a row near the end of the packet", 64, { sIntegerValues, &sTails.back(), &sEmpty }, 1 } );
    }

    for( const Case & sCase : sAll )
    {
        SCOPED_TRACE( sCase.mWhy );
        // Adds the second column's length to a failure message, which tells the 64 tail cases
        // apart since they share one text; -1 means there is no such column or it has no input.
        SCOPED_TRACE( ( sCase.mColumns.size() > 1 ) && ( sCase.mColumns[1] != NULL ) ? sCase.mColumns[1]->mLength : -1 );
        std::vector<std::vector<Bytes>> sPackets;
        std::vector<stlInt32>           sCodes;

        // The first turn writes with the head and per-column writers and gives the reference at
        // index 0; the second uses the one-pass writer. Each has its own pair, so neither sees
        // packets or a statement name left by the other.
        for( int sOnePass = 0; sOnePass < 2; sOnePass++ )
        {
            WirePair sPair;
            ASSERT_TRUE( sPair.open( sCase.mPacketSize, big() ) );
            stlStatus sStatus;

            if( sOnePass == 1 )
            {
                sStatus = cmlWriteBindDataRows( &sPair.mHandle, CML_CONTROL_ALONE, 5, (stlInt32)sCase.mColumns.size(),
                                                sCase.mRows, sCase.mColumns.data(), &sPair.mErrorStack );
            }
            else
            {
                sStatus = cmlWriteBindDataBeginCommand( &sPair.mHandle, CML_CONTROL_ALONE, 5,
                                                        (stlInt32)sCase.mColumns.size(), sCase.mRows,
                                                        &sPair.mErrorStack );
                for( dtlDataValue * sColumn : sCase.mColumns )
                {
                    // Stops writing at the first failure, so the bytes gathered up to then are
                    // what the one-pass writer has to match in the failing case.
                    if( sStatus == STL_SUCCESS )
                    {
                        sStatus = cmlWriteBindDataCommand( &sPair.mHandle, ( sColumn == NULL ) ? STL_TRUE : STL_FALSE,
                                                           sCase.mRows, sColumn, &sPair.mErrorStack );
                    }
                }
            }
            sCodes.push_back( ( sStatus == STL_SUCCESS ) ? 0 : TopCode( &sPair.mErrorStack ) );
            // The code has been saved, so the stack is emptied before the send. What a failed
            // writer left in the handle is still flushed and compared, not just its error.
            STL_INIT_ERROR_STACK( &sPair.mErrorStack );
            EXPECT_EQ( cmlSendPacket( &sPair.mHandle, &sPair.mErrorStack ), STL_SUCCESS );
            sPackets.push_back( sPair.payloads( sPair.drain() ) );
        }

        EXPECT_EQ( sCodes[1], sCodes[0] );
        // Fatal, because the loop below indexes both lists by the packet count of the reference.
        ASSERT_EQ( sPackets[1].size(), sPackets[0].size() );
        for( size_t i = 0; i < sPackets[0].size(); i++ )
        {
            EXPECT_EQ( ToHex( sPackets[1][i] ), ToHex( sPackets[0][i] ) ) << "packet " << i;
        }
    }
    /* the callers' values are never turned around */
    EXPECT_EQ( sIntegers[0], 256 );
    EXPECT_EQ( sBig, 0x0102030405060708 );
    EXPECT_EQ( sDouble, -2.5 );
}

TEST_P( CommandTest, XaBranchCommandCarriesTheXidInWireOrder )
{
    XID sXid;
    // The XID data area is 128 bytes, of which only three are set. Clearing the whole keeps the
    // contents defined.
    memset( &sXid, 0, sizeof( sXid ) );
    sXid.formatID     = 1;
    sXid.gtrid_length = 2;
    sXid.bqual_length = 1;
    memcpy( sXid.data, "abc", 3 );
    // The format id and the two lengths travel as eight-byte integers in wire order. The data goes
    // as text of gtrid_length + bqual_length bytes, here 2 + 1 = 3, and not as the full area. The
    // two zero arguments make up the last 12 bytes.
    ASSERT_EQ( cmlWriteXaCommand( mHandle, CML_COMMAND_XA_COMMIT, &sXid, 0, 0, mStack ), STL_SUCCESS );
    EXPECT_EQ( sent(), "1C 03 " +
                       order( "01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00",
                              "00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01" ) +
                       " 03 61 62 63 00 00 00 00 00 00 00 00 00 00 00 00" );

    ASSERT_EQ( cmlWriteXaRecoverCommand( mHandle, 10, 3, 0x01000000, mStack ), STL_SUCCESS );
    // The three arguments have widths of eight, four and eight bytes, which is why 10 and
    // 0x01000000 fill eight bytes each with the four-byte 3 between them.
    EXPECT_EQ( sent(), "22 03 " + order( "0A 00 00 00 00 00 00 00 03 00 00 00 00 00 00 01 00 00 00 00",
                                         "00 00 00 00 00 00 00 0A 00 00 00 03 00 00 00 00 01 00 00 00" ) );

    // 65 is one past the 64 bytes the XA standard allows a global transaction id, and the writer
    // refuses it before anything goes out.
    sXid.gtrid_length = 65;
    EXPECT_EQ( cmlWriteXaCommand( mHandle, CML_COMMAND_XA_START, &sXid, 0, 0, mStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_STRING_LENGTH );
}

/*
 * Error results and handshakes
 */

TEST_P( CommandTest, ErrorResultStatusesDecideTheOutcome )
{
    // Four results of type 25 are queued in one reply and read one after another. Each reader must
    // consume exactly its own bytes, or the next call would start inside a record and fail.
    ReplyWriter sWriter = mPair.writer();
    /* 01 01 with a record: success with the record on the stack */
    sWriter.type( 25 ).byte( 1 ).byte( 1 ).record( "01000", 90100, "careful", "a detail" );
    /* 02 00: failure without a reason still leaves one */
    sWriter.type( 25 ).byte( 2 ).byte( 0 );
    /* 04: skipped */
    sWriter.type( 25 ).byte( 4 );
    /* FF: success */
    sWriter.type( 25 ).byte( 0xFF );
    reply( sWriter );

    // Preset to true so that a success has to clear it; a reader that left the flag alone would be
    // noticed.
    stlBool sSkipped = STL_TRUE;
    EXPECT_EQ( cmlReadCloseCursorResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    ASSERT_EQ( stlGetErrorStackDepth( mStack ), 1 );
    EXPECT_EQ( TopCode( mStack ), 90100 );
    EXPECT_STREQ( stlGetLastErrorMessage( mStack ), "careful" );
    EXPECT_STREQ( stlGetLastDetailErrorMessage( mStack ), "a detail" );
    EXPECT_EQ( stlGetLastErrorData( mStack )->mErrorLevel, STL_ERROR_LEVEL_ABORT );

    // Status 2 with a count of 0 carries no record. The reader pushes an internal error of its
    // own, so a failure never comes back with nothing added: the depth goes from 1 to 2.
    EXPECT_EQ( cmlReadCloseCursorResult( mHandle, &sSkipped, mStack ), STL_FAILURE );
    EXPECT_EQ( stlGetErrorStackDepth( mStack ), 2 );
    EXPECT_EQ( TopCode( mStack ), STL_ERRCODE_INTERNAL_ERROR );

    STL_INIT_ERROR_STACK( mStack );
    EXPECT_EQ( cmlReadCloseCursorResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    EXPECT_TRUE( sSkipped );
    EXPECT_EQ( cmlReadCloseCursorResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    EXPECT_EQ( stlGetErrorStackDepth( mStack ), 0 );
    // A server-side failure or a skipped command is a normal answer, so the link stays usable
    // after all four results.
    EXPECT_FALSE( mHandle->mIsBroken );
}

TEST_P( CommandTest, FiveRecordsLeaveTheNewestFourAndLongTextsAreCut )
{
    ReplyWriter sWriter = mPair.writer();
    // Type 9, failure status 2 and five records, one more than the error stack holds.
    sWriter.type( 9 ).byte( 2 ).byte( 5 );
    for( int i = 1; i <= 5; i++ )
    {
        // Only the fifth record has long texts: 600 bytes of message and 2000 of detail. They are
        // more than a 1024-byte packet holds, so the reader has to follow the record across
        // packets as well as cut it.
        sWriter.record( "HY000", 90200 + i, i == 5 ? std::string( 600, 'm' ) : "message",
                        i == 5 ? std::string( 2000, 'd' ) : "" );
    }
    sWriter.ok( 9 );
    reply( sWriter );

    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_FAILURE );
    ASSERT_EQ( stlGetErrorStackDepth( mStack ), 4 );
    // The oldest record, 90201, has been pushed out, so index 0 now holds 90202 and the top holds
    // 90205.
    EXPECT_EQ( stlGetErrorDataWithIdx( mStack, 0 )->mErrorCode, 90202 );
    EXPECT_EQ( TopCode( mStack ), 90205 );
    // The texts are cut to 511 and 1023 characters, which leaves room for a terminator in buffers
    // of 512 and 1024 bytes.
    EXPECT_EQ( strlen( stlGetLastErrorMessage( mStack ) ), 511u );
    EXPECT_EQ( strlen( stlGetLastDetailErrorMessage( mStack ) ), 1023u );
    /* the next result starts right after the records */
    STL_INIT_ERROR_STACK( mStack );
    // The cut applies only to what is stored. Every byte of the 600 and 2000 is still consumed
    // from the link, otherwise this result would be read from the middle of a text.
    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_SUCCESS );
}

// Status 4 means skipped, which makes sense only within a group of commands.
// cmlReadTransactionResult has no output to report it through, so it treats the status as a
// protocol violation.
TEST_P( CommandTest, SkippedAnswerToACommandStandingAloneBreaksTheLink )
{
    /* a well-formed result follows in the same packet, but nothing after a violation is read */
    replyHex( "09 04 09 00" );
    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_FAILURE );
    EXPECT_TRUE( mHandle->mIsBroken );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
    // The first call reports the violation itself; from then on the broken link is reported
    // instead, and the good result 09 00 that is still waiting is not returned.
    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_COMMUNICATION_LINK_FAILURE );
}

TEST_P( CommandTest, PreHandshakeJudgesOnlyWhatItsOwnResultPushed )
{
    /* the byte order the server names; the reply's header travels in the client's order */
    mHandle->mWireByteOrder = CML_WIRE_BYTE_ORDER_NATIVE;
    // Set to false in both runs, because the byte order is not agreed yet at this point and the
    // headers must be read in the client's own order. The big-endian run would otherwise misread
    // its own packets.
    mPair.mBigEndian = false;
    // The writer is built by hand with the native order instead of through mPair.writer(), and it
    // is fed directly. That is why the message numbers 0 and 1 are passed explicitly here and
    // mSequence is not used.
    ReplyWriter sNative( 1024, false );
    sNative.raw( HexBytes( "26 00 00" ) );
    mPair.feed( sNative.message( 0 ) );
    /* what a locator lookup left behind does not count */
    stlPushError( STL_ERROR_LEVEL_WARNING, STL_ERRCODE_OPERATION_TIMED_OUT, NULL, mStack );
    // The packet is received before the reader is called, as in the handshake test, since these
    // two readers are given bytes that are already in the buffer.
    ASSERT_EQ( cmlRecvPacket( mHandle, mStack ), STL_SUCCESS );
    EXPECT_EQ( cmlReadPreHandshakeResult( mHandle, mStack ), STL_SUCCESS );
    EXPECT_EQ( mHandle->mWireByteOrder, 0x00 );

    mHandle->mWireByteOrder = CML_WIRE_BYTE_ORDER_NATIVE;
    ReplyWriter sWarning( 1024, false );
    // Status 1 is otherwise a success with a record. Here the record makes the result a failure,
    // and although the byte order byte follows it, the handle keeps its earlier order.
    sWarning.type( 38 ).byte( 1 ).byte( 1 ).record( "01000", 90100, "odd" ).byte( 0x00 );
    mPair.feed( sWarning.message( 1 ) );
    ASSERT_EQ( cmlRecvPacket( mHandle, mStack ), STL_SUCCESS );
    EXPECT_EQ( cmlReadPreHandshakeResult( mHandle, mStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), 90100 );
    EXPECT_EQ( mHandle->mWireByteOrder, CML_WIRE_BYTE_ORDER_NATIVE );
}

// The size is a marked integer. 32 is the smallest accepted, so 1F, which is 31, and 0 are
// refused, as are the negative 81 80 00 00 00 and the largest 32-bit value.
TEST_P( CommandTest, HandshakePacketSizeMustBeUsable )
{
    struct Case { const char * mHex; stlStatus mStatus; stlInt32 mSize; };
    const Case sCases[] = {
        { "01 00 82 10 00", STL_SUCCESS, 4096 }, { "01 00 81 00 01 00 00", STL_SUCCESS, 65536 },
        { "01 00 20", STL_SUCCESS, 32 }, { "01 00 1F", STL_FAILURE, 0 }, { "01 00 00", STL_FAILURE, 0 },
        { "01 00 81 80 00 00 00", STL_FAILURE, 0 }, { "01 00 81 7F FF FF FF", STL_FAILURE, 0 },
    };
    for( const Case & sCase : sCases )
    {
        // A refused size breaks the link, so every case starts on a new one with its numbering
        // back at 0.
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        mSequence = 0;
        replyHex( sCase.mHex );
        stlInt32 sSize = 0;
        ASSERT_EQ( cmlRecvPacket( mHandle, mStack ), STL_SUCCESS );
        EXPECT_EQ( cmlReadHandshakeResult( mHandle, &sSize, mStack ), sCase.mStatus ) << sCase.mHex;
        // On failure the output keeps its 0, so a caller never sees the size that was refused.
        EXPECT_EQ( sSize, sCase.mSize );
        EXPECT_EQ( mHandle->mIsBroken, sCase.mStatus == STL_FAILURE );
    }
}

TEST_P( CommandTest, ConnectResultWidensItsFields )
{
    ReplyWriter sWriter = mPair.writer();
    // The fields arrive in four shapes: two marked integers, two values of two bytes and one of
    // four in wire order. 0xFFFF as two bytes is widened with its sign, so it comes out as -1 and
    // not as 65535.
    sWriter.ok( 2 ).varint( 70000 ).varint( -1 ).fixed( 3, 2 ).fixed( 0xFFFF, 2 ).fixed( 77, 4 );
    reply( sWriter );
    stlInt32 sId = 0, sCharset = 0, sCharset2 = 0, sValue2 = 0;
    stlInt64 sValue = 0;
    ASSERT_EQ( cmlReadConnectResult( mHandle, &sId, &sValue, &sCharset, &sCharset2, &sValue2, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId, 70000 );
    EXPECT_EQ( sValue, -1 );
    EXPECT_EQ( sCharset, 3 );
    EXPECT_EQ( sCharset2, -1 );
    EXPECT_EQ( sValue2, 77 );
}

/*
 * Execution results and notices
 */

TEST_P( CommandTest, ExecutionResultsReadTheirFlagsAndNotices )
{
    ReplyWriter sWriter = mPair.writer();
    /* ExecDirect with a warning, two notices of kinds 1 and 4, a number and a text */
    sWriter.type( 11 ).byte( 1 ).byte( 1 ).record( "01000", 90100, "w" )
           .sid( 42 ).varint( 27 ).varint( -1 ).byte( 1 ).byte( 1 ).byte( 0 ).byte( 1 ).byte( 2 ).byte( 1 )
           .byte( 2 ).varint( 1 ).byte( 2 ).raw( HexBytes( "82 FF 38" ) ).varint( 4 ).byte( 0 ).text( "hello" );
    /* Execute: row count 81 FF FF FF FF, no notices */
    sWriter.ok( 12 ).raw( HexBytes( "81 FF FF FF FF" ) ).byte( 0 ).byte( 1 ).byte( 1 ).byte( 0 );
    /* skipped Execute */
    sWriter.type( 12 ).byte( 4 );
    /* Prepare */
    sWriter.ok( 10 ).sid( 43 ).varint( 25 ).byte( 1 ).byte( 0 ).byte( 1 ).byte( 0 ).byte( 1 );
    reply( sWriter );

    cmlSessionNotice sNotices[CML_NOTICE_MAX_COUNT];
    // Filled with 5A so that bytes the reader did not write can be recognized, which the check of
    // the sixth text byte relies on.
    memset( sNotices, 0x5A, sizeof( sNotices ) );
    stlBool  sSkipped = STL_TRUE, sSessionEnded = STL_FALSE, sTxnEnded = STL_FALSE;
    stlInt64 sId = 0, sRows = 0;
    stlInt32 sFunction = 0;
    stlInt8  sFlags[6] = { 0 }, sCount = 0;
    ASSERT_EQ( cmlReadExecDirectResult( mHandle, &sSkipped, &sId, &sFunction, &sRows, &sFlags[0], &sFlags[1],
                                        &sFlags[2], &sFlags[3], &sFlags[4], &sFlags[5], &sCount, sNotices, NULL,
                                        &sSessionEnded, &sTxnEnded, mStack ), STL_SUCCESS );
    // The record that came with status 1 is on the stack although the call succeeded, so a caller
    // has to look at the stack after a success as well.
    EXPECT_EQ( stlGetErrorStackDepth( mStack ), 1 );
    EXPECT_EQ( sId, 42 );
    EXPECT_EQ( sFunction, 27 );
    EXPECT_EQ( sRows, -1 );
    EXPECT_EQ( ToHex( Bytes( sFlags, sFlags + 6 ) ), "01 01 00 01 02 01" );
    ASSERT_EQ( sCount, 2 );
    EXPECT_EQ( sNotices[0].mKind, 1 );
    EXPECT_EQ( sNotices[0].mValue.mNumber, -200 );
    EXPECT_EQ( sNotices[1].mKind, 4 );
    /* five bytes and no terminator of the reader's own */
    EXPECT_EQ( std::string( sNotices[1].mValue.mText, 6 ), "hello\x5A" );
    EXPECT_TRUE( sSessionEnded );
    EXPECT_TRUE( sTxnEnded );

    stlInt8 sChanged = 0, sResultSet = 0, sStarted = 0;
    // A wrong count is planted to show that a result without notices writes 0, and that the two
    // ended flags, true from the call before, are set back to false.
    sCount = 9;
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sRows, &sChanged, &sResultSet, &sStarted, &sCount,
                                     sNotices, NULL, &sSessionEnded, &sTxnEnded, mStack ), STL_SUCCESS );
    // 81 FF FF FF FF is the four-byte form of -1 and gives the same row count as the single byte
    // FF used by the result before.
    EXPECT_EQ( sRows, -1 );
    EXPECT_EQ( sCount, 0 );
    EXPECT_FALSE( sSessionEnded );
    EXPECT_FALSE( sTxnEnded );

    // A skipped result sets only the skipped flag. The planted 123 and 7 must survive, so a caller
    // has to test the flag before using any other output.
    sRows = 123;
    sCount = 7;
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sRows, &sChanged, &sResultSet, &sStarted, &sCount,
                                     sNotices, NULL, &sSessionEnded, &sTxnEnded, mStack ), STL_SUCCESS );
    EXPECT_TRUE( sSkipped );
    EXPECT_EQ( sRows, 123 );
    EXPECT_EQ( sCount, 7 );

    stlInt8 sPrepareFlags[5] = { 0 };
    ASSERT_EQ( cmlReadPrepareResult( mHandle, &sSkipped, &sId, &sFunction, &sPrepareFlags[0], &sPrepareFlags[1],
                                     &sPrepareFlags[2], &sPrepareFlags[3], &sPrepareFlags[4], mStack ), STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    EXPECT_EQ( sId, 43 );
    EXPECT_EQ( ToHex( Bytes( sPrepareFlags, sPrepareFlags + 5 ) ), "01 00 01 00 01" );
}

/*
 * The plain row reader takes BindData-and-Execute pairs of successful rows
 * and stops, without moving, before the first pair that is anything else;
 * the general readers then read that pair as before.
 */
TEST_P( CommandTest, PlainRowResultsStopBeforeTheFirstOtherPair )
{
    /* each pair: the BindData result (17 00) and the Execute result (12 00 count changed set started notices) */
    struct Case
    {
        const char * mWhy;
        const char * mHex;
        stlInt64     mMaxRows;
        stlInt64     mRows;
        stlInt64     mAffected;
    };
    // A plain pair is nine bytes: 11 00, then 0C 00, the row count, three flags and the notice
    // count. In the first case the counts 1, 2 and 0 add up to 3 affected rows. Each other case
    // alters one thing, such as a status, a flag, a notice or an integer needing more than one
    // byte, and the reader has to stop in front of that pair.
    const Case sCases[] =
    {
        { "three plain rows", "11 00 0C 00 01 00 00 00 00 11 00 0C 00 02 00 00 00 00 11 00 0C 00 00 00 00 00 00",
          9, 3, 3 },
        { "no more than asked", "11 00 0C 00 01 00 00 00 00 11 00 0C 00 01 00 00 00 00", 1, 1, 1 },
        { "a warning", "11 00 0C 00 01 00 00 00 00 11 00 0C 01 00 01 00 00 00 00", 9, 1, 1 },
        { "a failed BindData", "11 01 00", 9, 0, 0 },
        { "a skipped Execute", "11 00 0C 04", 9, 0, 0 },
        { "an unknown count", "11 00 0C 00 FF 00 00 00 00", 9, 0, 0 },
        { "a count past one byte", "11 00 0C 00 82 01 00 00 00 00 00", 9, 0, 0 },
        { "a changed description", "11 00 0C 00 01 01 00 00 00", 9, 0, 0 },
        { "a result set", "11 00 0C 00 01 00 01 00 00", 9, 0, 0 },
        { "a transaction begun", "11 00 0C 00 01 00 00 01 00", 9, 0, 0 },
        { "a notice", "11 00 0C 00 01 00 00 00 01 02 02 05", 9, 0, 0 },
        { "a type past one byte", "82 00 11 00 0C 00 01 00 00 00 00", 9, 0, 0 },
        { "a pair cut short", "11 00 0C 00 01 00 00 00", 9, 0, 0 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mWhy );
        replyHex( sCase.mHex );
        // cmlReadPlainRowResults has no status and no error stack to report through. It works on
        // what is already in the receive buffer, so the packet has to be received first.
        ASSERT_EQ( cmlRecvPacket( mHandle, mStack ), STL_SUCCESS );

        // Both totals start at -1, so a reader that stops at the first pair still has to write 0
        // to each.
        stlInt64 sRows = -1;
        stlInt64 sAffected = -1;
        cmlReadPlainRowResults( mHandle, sCase.mMaxRows, &sRows, &sAffected );
        EXPECT_EQ( sRows, sCase.mRows );
        EXPECT_EQ( sAffected, sCase.mAffected );
        EXPECT_EQ( stlGetErrorStackDepth( mStack ), 0 );

        /* what is left is read by the general readers to the end of the packet */
        stlInt64 sLeft = (stlInt64)( mHandle->mSentence->mReadEnd - mHandle->mSentence->mReadPos );
        // Adding 1 to the length of the hex string and dividing by 3 gives its byte count: "11 01
        // 00" has 8 characters, so 3 bytes. What is left must be that count less whole pairs,
        // which shows that a pair only partly examined is not consumed.
        EXPECT_EQ( sLeft, (stlInt64)( strlen( sCase.mHex ) + 1 ) / 3 - sRows * CML_PLAIN_ROW_RESULTS_SIZE );
        // Drops the pair left behind by hand, so the next case on this same link begins at its own
        // packet.
        mHandle->mSentence->mReadPos = mHandle->mSentence->mReadEnd;
        STL_INIT_ERROR_STACK( mStack );
    }
}

/* A pair the plain reader leaves is read whole by the general readers, its warning included. */
TEST_P( CommandTest, GeneralReadersTakeThePairThePlainReaderLeft )
{
    // The first pair is plain. The second has an Execute with status 1 and one record whose fields
    // are all empty or zero, and then 03 as its row count.
    replyHex( "11 00 0C 00 01 00 00 00 00 11 00 0C 01 01 00 00 00 00 00 00 00 00 00 00 03 00 00 00 00" );
    ASSERT_EQ( cmlRecvPacket( mHandle, mStack ), STL_SUCCESS );

    stlInt64 sRows = 0;
    stlInt64 sAffected = 0;
    cmlReadPlainRowResults( mHandle, 9, &sRows, &sAffected );
    ASSERT_EQ( sRows, 1 );

    cmlSessionNotice sNotices[CML_NOTICE_MAX_COUNT];
    stlBool          sSkipped = STL_TRUE, sSessionEnded = STL_FALSE, sTxnEnded = STL_FALSE;
    stlInt8          sChanged = 1, sResultSet = 1, sStarted = 1, sCount = 1;
    ASSERT_EQ( cmlReadBindDataResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    // sAffected holds 1 from the plain reader and becomes 3, not 4: the general reader stores the
    // count of its own pair, so a caller that wants a total has to add the two.
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sAffected, &sChanged, &sResultSet, &sStarted, &sCount,
                                     sNotices, NULL, &sSessionEnded, &sTxnEnded, mStack ), STL_SUCCESS );
    EXPECT_EQ( stlGetErrorStackDepth( mStack ), 1 );
    EXPECT_EQ( sAffected, 3 );
    EXPECT_EQ( sCount, 0 );
    // Nothing is left over, so the two readers together consumed the packet exactly.
    EXPECT_EQ( mHandle->mSentence->mReadPos, mHandle->mSentence->mReadEnd );
}

TEST_P( CommandTest, NoticesBeyondFourAndLongTextsStayOutsideTheArray )
{
    ReplyWriter sWriter = mPair.writer();
    // Announces six notices, two more than the array takes. The first five carry numbers from
    // 36000 to 36004, and the sixth, of kind 4, a text of 200 bytes.
    sWriter.ok( 12 ).varint( 0 ).byte( 0 ).byte( 0 ).byte( 0 ).byte( 6 );
    for( int i = 0; i < 5; i++ )
    {
        sWriter.varint( 2 ).byte( 2 ).varint( 36000 + i );
    }
    sWriter.varint( 4 ).byte( 1 ).text( std::string( 200, 'z' ) );
    sWriter.ok( 9 );
    reply( sWriter );

    // One slot more than the reader may use. It is zeroed, so a fifth notice written past the
    // limit would show in its kind.
    cmlSessionNotice sNotices[CML_NOTICE_MAX_COUNT + 1];
    memset( sNotices, 0, sizeof( sNotices ) );
    stlBool  sSkipped, sSessionEnded, sTxnEnded;
    stlInt64 sRows;
    stlInt8  sChanged, sResultSet, sStarted, sCount;
    cmlLaterNotices sLater;
    // Filled with 5A, a nonzero pattern, so mHasCharacterSet can be false afterwards only if the
    // reader cleared it.
    memset( &sLater, 0x5A, sizeof( sLater ) );
    ASSERT_EQ( cmlReadExecuteResult( mHandle, &sSkipped, &sRows, &sChanged, &sResultSet, &sStarted, &sCount,
                                     sNotices, &sLater, &sSessionEnded, &sTxnEnded, mStack ), STL_SUCCESS );
    // The count is what was stored, not the six announced, so a caller can loop over the array
    // with it.
    EXPECT_EQ( sCount, 4 );
    EXPECT_EQ( sNotices[3].mValue.mNumber, 36003 );
    EXPECT_EQ( sNotices[4].mKind, 0 );
    // The only notice of kind 4 is the sixth, which has no slot, and still its effect is reported.
    // A caller must not rely on the array alone for this.
    EXPECT_TRUE( sSessionEnded );
    /* what the fifth still changes comes back beside the array */
    EXPECT_TRUE( sLater.mHasTimeZone );
    EXPECT_EQ( sLater.mTimeZone, 36004 );
    EXPECT_FALSE( sLater.mHasCharacterSet );
    // The transaction result is read correctly only if the two extra notices and the whole long
    // text were consumed.
    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_SUCCESS );
}

/*
 * Fetch
 */

class FetchBlocks
{
public:
    // Gives every row an 8-byte buffer by default, with length 0. The vectors get their full size
    // here and are not resized later, so the pointers kept in mValues and mBlock stay valid.
    // mBlock is cleared first, so its row count starts at 0.
    explicit FetchBlocks( stlInt32 aRows, stlInt32 aBufferSize = 8 )
        : mValues( aRows ), mBuffers( aRows, std::string( aBufferSize, '\0' ) ), mStatus( aRows, 0 )
    {
        for( stlInt32 i = 0; i < aRows; i++ )
        {
            mValues[i] = { DTL_TYPE_NATIVE_INTEGER, aBufferSize, 0, mBuffers[i].data() };
        }
        mBlock = {};
        mBlock.mValueCount = aRows;
        mBlock.mValues     = mValues.data();
        mNode.mBlock       = &mBlock;
        mNode.mNext        = NULL;
    }

    // Plays the driver's buffer callback. On entry mLength holds the size wanted and mValue the
    // old buffer, of which the first aKeep bytes are already filled and have to be carried over.
    // On return mValue and mBufferSize describe the new buffer.
    static stlStatus realloc( cmlHandle *, dtlDataValue * aValue, stlInt64 aKeep, void * aContext, stlErrorStack * )
    {
        FetchBlocks * sSelf = (FetchBlocks *)aContext;
        sSelf->mGrown.emplace_back( aValue->mLength, '\0' );
        // With nothing to keep, the copy is skipped and the old pointer is not touched at all.
        if( aKeep > 0 )
        {
            memcpy( sSelf->mGrown.back().data(), aValue->mValue, aKeep );
        }
        sSelf->mWanted.push_back( aValue->mLength );
        aValue->mValue      = sSelf->mGrown.back().data();
        aValue->mBufferSize = (stlInt32)aValue->mLength;
        // Counted so that tests can tell a value that had to grow from one that must never reach
        // the callback.
        sSelf->mCalls++;
        return STL_SUCCESS;
    }

    // A callback that runs out of memory. It pushes its own error, which the tests then expect on
    // top of the stack, and it leaves the value as it was.
    static stlStatus refuse( cmlHandle *, dtlDataValue *, stlInt64, void *, stlErrorStack * aErrorStack )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        return STL_FAILURE;
    }

    // Copies the bytes out instead of casting the pointer, since a character buffer need not be
    // aligned for an integer.
    stlInt32 integer( int aRow ) { stlInt32 s; memcpy( &s, mValues[aRow].mValue, 4 ); return s; }

    std::vector<dtlDataValue> mValues;
    std::vector<std::string>  mBuffers;
    // A deque, because adding at its end does not move the strings already in it. In a vector a
    // short string could move together with its characters, and the pointers handed out earlier
    // would dangle.
    std::deque<std::string>   mGrown;
    std::vector<stlInt64>     mWanted;   /* the size each call asked for */
    std::vector<stlInt8>      mStatus;
    zlcValueBlock             mBlock;
    zlcValueBlockNode         mNode;
    int                       mCalls = 0;
};

// The outputs of one fetch, preset to values no reply here sends. An output still at -9, or a
// skipped flag still true, was not written by the reader.
struct FetchRead
{
    stlStatus mStatus;
    stlBool   mSkipped = STL_TRUE;
    stlInt64  mFirst = -9;
    stlInt64  mLast = -9;
    stlInt8   mClosed = -9;
};

FetchRead ReadFetch( cmlHandle * aHandle, FetchBlocks & aBlocks, stlErrorStack * aStack,
                     cmlReallocLongVaryingFunc aFunc = FetchBlocks::realloc )
{
    FetchRead sRead;
    // The blocks themselves go in as the callback context, which is how FetchBlocks::realloc finds
    // its way back to them.
    sRead.mStatus = cmlReadFetchResult( aHandle, &sRead.mSkipped, &aBlocks.mNode, &sRead.mFirst, &sRead.mLast,
                                        aBlocks.mStatus.data(), &sRead.mClosed, aFunc, &aBlocks, aStack );
    return sRead;
}

// Only the four value bytes in the given order; the callers put the length byte 04 in front.
Bytes IntImage( int32_t aValue, bool aBig )
{
    Bytes sOut;
    PutOrdered( sOut, (uint32_t)aValue, 4, aBig );
    return sOut;
}

TEST_P( CommandTest, FetchFillsBlocksRowByRowWithStatusesAndNulls )
{
    ReplyWriter sWriter = mPair.writer();
    // A fetch result gives the first row number, here 11, and then row blocks until one announces
    // 0 rows. After that come the last row number and the closed flag.
    sWriter.ok( 14 ).varint( 0 ).varint( 11 );
    /* two blocks, of 3 and 2 rows: a NULL, a deleted row, an updated row */
    sWriter.varint( 3 );
    // A row is its status byte followed by its values, each behind its length.
    sWriter.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 256, big() ) );
    // Length 0 is the NULL: the status byte is there, but no image follows.
    sWriter.byte( 1 ).byte( 0 );
    // Status 4, the deleted row, has no value behind it, so the next byte already starts the
    // second block. A reader that looked for a value here would lose its place.
    sWriter.byte( 4 );
    sWriter.varint( 2 );
    sWriter.byte( 3 ).raw( Bytes{ 4 } ).raw( IntImage( -7, big() ) );
    sWriter.byte( 2 ).raw( Bytes{ 4 } ).raw( IntImage( 70000, big() ) );
    sWriter.varint( 0 ).varint( 15 ).byte( 1 );
    reply( sWriter );

    FetchBlocks sBlocks( 8 );
    // Planted to show that the deleted row's record is passed over rather than set to NULL.
    sBlocks.mValues[2].mLength = 99;
    FetchRead sRead = ReadFetch( mHandle, sBlocks, mStack );
    ASSERT_EQ( sRead.mStatus, STL_SUCCESS );
    EXPECT_FALSE( sRead.mSkipped );
    EXPECT_EQ( sRead.mFirst, 11 );
    EXPECT_EQ( sRead.mLast, 15 );
    EXPECT_EQ( sRead.mClosed, 1 );
    // The two row blocks of 3 and 2 fill the records one after another, so the second begins at
    // index 3. The row numbers 11 to 15 agree with the five rows.
    EXPECT_EQ( sBlocks.mBlock.mRowCount, 5 );
    EXPECT_EQ( ToHex( Bytes( sBlocks.mStatus.begin(), sBlocks.mStatus.begin() + 5 ) ), "01 01 04 03 02" );
    EXPECT_EQ( sBlocks.integer( 0 ), 256 );
    EXPECT_EQ( sBlocks.mValues[1].mLength, 0 );
    /* the deleted row's record keeps what it held */
    EXPECT_EQ( sBlocks.mValues[2].mLength, 99 );
    EXPECT_EQ( sBlocks.integer( 3 ), -7 );
    EXPECT_EQ( sBlocks.integer( 4 ), 70000 );
    // Four-byte values fit the 8-byte buffers, so the callback is not used.
    EXPECT_EQ( sBlocks.mCalls, 0 );
}

TEST_P( CommandTest, FetchWithoutRowsKeepsTheRowCountAndReadsTheEnd )
{
    ReplyWriter sWriter = mPair.writer();
    // The first block already announces 0 rows, so the last row, -1, and the closed flag follow at
    // once.
    sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 0 ).varint( -1 ).byte( 0 );
    reply( sWriter );
    FetchBlocks sBlocks( 4 );
    // A leftover count of 2 stays as it is when no row arrives, so a caller cannot take mRowCount
    // alone as the number of rows just fetched.
    sBlocks.mBlock.mRowCount = 2;
    FetchRead sRead = ReadFetch( mHandle, sBlocks, mStack );
    ASSERT_EQ( sRead.mStatus, STL_SUCCESS );
    EXPECT_EQ( sBlocks.mBlock.mRowCount, 2 );
    EXPECT_EQ( sRead.mLast, -1 );
    EXPECT_EQ( sRead.mClosed, 0 );
}

TEST_P( CommandTest, FetchLongValuesGrowTheirBufferOnceAndSpanPackets )
{
    std::string sLong( 3000, '\0' );
    for( size_t i = 0; i < sLong.size(); i++ )
    {
        // A running alphabet instead of one repeated letter, so a piece copied to the wrong offset
        // changes the text and is noticed.
        sLong[i] = (char)( 'a' + i % 26 );
    }
    ReplyWriter sWriter = mPair.writer();
    sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 2 );
    // The first value, 300 bytes, fits in one 1024-byte packet, while the second, 3000 bytes, has
    // to run over several. Both start with an 8-byte buffer and so have to grow.
    sWriter.byte( 1 ).bytes( sLong.data(), 300 );
    sWriter.byte( 1 ).bytes( sLong.data(), sLong.size() );
    sWriter.varint( 0 ).varint( 2 ).byte( 0 );
    reply( sWriter );

    FetchBlocks sBlocks( 2 );
    sBlocks.mValues[0].mType = DTL_TYPE_LONGVARCHAR;
    sBlocks.mValues[1].mType = DTL_TYPE_LONGVARCHAR;
    FetchRead sRead = ReadFetch( mHandle, sBlocks, mStack );
    ASSERT_EQ( sRead.mStatus, STL_SUCCESS );
    /* a value running on into later packets grows as it arrives, never past its length */
    EXPECT_GE( sBlocks.mCalls, 2 );
    // No request may exceed the length of the longest value sent, so growing in steps must not
    // round up past the end of the value.
    for( stlInt64 sWanted : sBlocks.mWanted )
    {
        EXPECT_LE( sWanted, (stlInt64)sLong.size() );
    }
    EXPECT_EQ( std::string( (char *)sBlocks.mValues[0].mValue, sBlocks.mValues[0].mLength ), sLong.substr( 0, 300 ) );
    // Pieces from different packets have to join without a gap, which depends on the callback
    // carrying over the aKeep bytes already received.
    EXPECT_EQ( std::string( (char *)sBlocks.mValues[1].mValue, sBlocks.mValues[1].mLength ), sLong );
}

TEST_P( CommandTest, FetchFailingPartWayKeepsTheRowsBeforeAndPushesItsRecords )
{
    ReplyWriter sWriter = mPair.writer();
    sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 2 );
    sWriter.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 1, big() ) );
    sWriter.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 2, big() ) );
    // A count of -1 where the next row block would begin means the fetch failed there. A record
    // count and the records follow, and neither a last row number nor a closed flag is sent.
    sWriter.varint( -1 ).byte( 1 ).record( "22012", 90300, "division by zero" );
    sWriter.ok( 9 );
    reply( sWriter );

    FetchBlocks sBlocks( 4 );
    FetchRead   sRead = ReadFetch( mHandle, sBlocks, mStack );
    EXPECT_EQ( sRead.mStatus, STL_FAILURE );
    // The two rows before the failure stay counted and usable, although the call returns failure.
    EXPECT_EQ( sBlocks.mBlock.mRowCount, 2 );
    EXPECT_EQ( TopCode( mStack ), 90300 );
    // Both outputs still hold their presets, since a failed fetch brings no values for them.
    EXPECT_EQ( sRead.mLast, -9 );
    EXPECT_EQ( sRead.mClosed, -9 );
    // The failure is an orderly answer of the server, so the link goes on and the next result is
    // read from where the records ended.
    EXPECT_FALSE( mHandle->mIsBroken );
    EXPECT_EQ( cmlReadTransactionResult( mHandle, mStack ), STL_SUCCESS );
}

// Each case breaks one rule of a reply to a two-row fetch. All of them end with a broken link and
// no rows counted, because the reader gives up in the middle of the reply and its place in the
// stream is lost.
TEST_P( CommandTest, FetchRefusesWhatTheArraysOrTheTypesCannotHold )
{
    struct Case
    {
        const char * mName;
        std::function<void( ReplyWriter & )> mRows;
        stlInt32 mCode;
        cmlReallocLongVaryingFunc mFunc;
        dtlDataType mType = DTL_TYPE_NATIVE_INTEGER;
    };
    // One row holding a four-byte value. With the 2-byte buffers chosen below it is too long for
    // its record, whatever type the case gives it.
    const auto sFourBytes = []( ReplyWriter & w ) { w.varint( 1 ).byte( 1 ).raw( HexBytes( "04 00 00 00 01" ) ); };
    const Case sCases[] = {
        { "more rows than asked for",
          [&]( ReplyWriter & w ) { w.varint( 3 ); for( int i = 0; i < 3; i++ ) w.byte( 4 ); },
          CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc },
        { "unknown row status", []( ReplyWriter & w ) { w.varint( 1 ).byte( 9 ); },
          CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc },
        { "short fixed-width image", []( ReplyWriter & w ) { w.varint( 1 ).byte( 1 ).raw( HexBytes( "02 00 01" ) ); },
          CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc },
        { "no callback for a long value", sFourBytes, CML_ERRCODE_INVALID_STRING_LENGTH, NULL,
          DTL_TYPE_LONGVARCHAR },
        { "callback refuses", sFourBytes, STL_ERRCODE_NOT_ENOUGH_MEMORY, FetchBlocks::refuse,
          DTL_TYPE_LONGVARBINARY },
        /* a column's own buffer is never handed to the callback: only long varying values grow */
        { "over-long CHAR", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_CHAR },
        { "over-long VARCHAR", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_VARCHAR },
        { "over-long BINARY", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_BINARY },
        { "over-long VARBINARY", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_VARBINARY },
        { "over-long NUMBER", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_NUMBER },
        { "over-long FLOAT", sFourBytes, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, FetchBlocks::realloc,
          DTL_TYPE_FLOAT },
    };
    // A new link for each case, since the one before it was left broken.
    for( const Case & sCase : sCases )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        mSequence = 0;
        ReplyWriter sWriter = mPair.writer();
        sWriter.ok( 14 ).varint( 0 ).varint( 1 );
        sCase.mRows( sWriter );
        sWriter.varint( 0 ).varint( 1 ).byte( 0 );
        reply( sWriter, true );

        /* two-row arrays, with 2-byte buffers for the over-long cases */
        FetchBlocks sBlocks( 2, sCase.mType == DTL_TYPE_NATIVE_INTEGER ? 8 : 2 );
        sBlocks.mValues[0].mType = sCase.mType;
        FetchRead   sRead = ReadFetch( mHandle, sBlocks, mStack, sCase.mFunc );
        EXPECT_EQ( sRead.mStatus, STL_FAILURE ) << sCase.mName;
        EXPECT_EQ( TopCode( mStack ), sCase.mCode ) << sCase.mName;
        // This holds for the refusing callback too: the bytes of the value are still unread, so
        // the link cannot be used further even though the reply was well formed.
        EXPECT_TRUE( mHandle->mIsBroken ) << sCase.mName;
        EXPECT_EQ( sBlocks.mBlock.mRowCount, 0 ) << sCase.mName;
        /* a value left unread never claims more than its buffer */
        EXPECT_LE( sBlocks.mValues[0].mLength, sBlocks.mValues[0].mBufferSize ) << sCase.mName;
        // The refusing callback does not count itself, so 0 means that FetchBlocks::realloc was
        // never reached, which matters for the types that may not grow.
        EXPECT_EQ( sBlocks.mCalls, 0 ) << sCase.mName;
    }
}

/* Rows count from 1: a first row number no row of the arrays can have is refused before any row is read. */
TEST_P( CommandTest, FetchRefusesAFirstRowNoRowCanHave )
{
    struct Case { const char * mName; int64_t mFirst; bool mTaken; };
    // The limits depend on the arrays, which have two rows here: INT64_MAX - 2 still leaves room
    // for two more rows, while INT64_MAX would overflow when counted on. 0 is taken and -1 is not.
    const Case sCases[] = {
        { "one", 1, true },
        { "zero, no rows yet", 0, true },
        { "minus one", -1, false },
        { "the smallest", INT64_MIN, false },
        { "the largest", INT64_MAX, false },
        { "the last that leaves room for two rows", INT64_MAX - 2, true },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        ASSERT_TRUE( reopen() );
        ReplyWriter sWriter = mPair.writer();
        sWriter.ok( 14 ).varint( 0 ).varint( sCase.mFirst ).varint( 1 ).byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 9, big() ) );
        // The last row number is 1 in every case, also after a first row near INT64_MAX, and it
        // does not affect the outcome.
        sWriter.varint( 0 ).varint( 1 ).byte( 0 );
        reply( sWriter, true );

        FetchBlocks sBlocks( 2 );
        FetchRead   sRead = ReadFetch( mHandle, sBlocks, mStack );
        if( sCase.mTaken )
        {
            ASSERT_EQ( sRead.mStatus, STL_SUCCESS );
            EXPECT_EQ( sRead.mFirst, sCase.mFirst );
            EXPECT_EQ( sBlocks.integer( 0 ), 9 );
        }
        else
        {
            EXPECT_EQ( sRead.mStatus, STL_FAILURE );
            EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
            EXPECT_TRUE( mHandle->mIsBroken );
            EXPECT_EQ( sBlocks.mBlock.mRowCount, 0 );
        }
        STL_INIT_ERROR_STACK( mStack );
    }
}

/* Blocks that start with one record and grow when the reader asks, as the driver's do. */
class GrowingBlocks
{
public:
    // The statuses get room for all the rows asked for at once, because the growth callback
    // extends only the value records. The block itself starts with a single record.
    explicit GrowingBlocks( stlInt32 aAsked ) : mStatus( aAsked, 0 )
    {
        addRecords( 1 );
        mBlock = {};
        mBlock.mValueCount = 1;
        mBlock.mValues     = mValues.data();
        mNode.mBlock       = &mBlock;
        mNode.mNext        = NULL;
    }

    void addRecords( stlInt32 aRows )
    {
        // aRows is the total wanted, not the number to add, so asking again for a size already
        // reached adds nothing.
        while( (stlInt32)mValues.size() < aRows )
        {
            /* the bytes a buffer holds before a value lands there are never read */
            mBuffers.emplace_back( 8, '\x5A' );
            // The record keeps a pointer into a string held by a deque, and that pointer stays
            // good while further buffers are added behind it.
            mValues.push_back( { DTL_TYPE_NATIVE_INTEGER, 8, 0, mBuffers.back().data() } );
        }
    }

    static stlStatus grow( zlcValueBlockNode * aNode, stlInt32 aRows, void * aContext, stlErrorStack * )
    {
        GrowingBlocks * sSelf = (GrowingBlocks *)aContext;
        sSelf->mAsks.push_back( aRows );
        sSelf->addRecords( aRows );
        // Adding records may move the vector, so the block is pointed at the new array each time.
        // With the old pointer the reader would go on writing into freed memory.
        aNode->mBlock->mValues     = sSelf->mValues.data();
        aNode->mBlock->mValueCount = (stlInt32)sSelf->mValues.size();
        return STL_SUCCESS;
    }

    static stlStatus refuse( zlcValueBlockNode *, stlInt32, void *, stlErrorStack * aErrorStack )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
        return STL_FAILURE;
    }

    std::vector<dtlDataValue> mValues;
    std::deque<std::string>   mBuffers;
    std::vector<stlInt8>      mStatus;
    std::vector<stlInt32>     mAsks;   /* the rows each growth asked for */
    zlcValueBlock             mBlock;
    zlcValueBlockNode         mNode;
};

/*
 * Blocks that grow as row blocks are announced read every reply as blocks
 * of the rows asked for do, failures included, and never grow past the
 * rows asked for, whatever count a row block announces.
 */
TEST_P( CommandTest, FetchIntoGrowingBlocksReadsAsIntoBlocksOfTheRowsAskedFor )
{
    // Writes one normal row, status 1 with a four-byte integer, in the order of the current run.
    const auto sRow = []( ReplyWriter & w, int aValue, bool aBig )
    {
        w.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( aValue, aBig ) );
    };
    struct Case
    {
        const char *          mName;
        stlInt32              mAsked;
        std::vector<int>      mBlocks;     /* rows per row block; -N announces N and sends 2 */
        std::vector<stlInt32> mAsks;       /* the growths expected */
    };
    // The growths follow one pattern: the larger of the rows needed and double the present
    // records, but at most the rows asked for. Blocks of 3 and 2 with 8 asked go from 1 record to
    // 3, then 5 are needed and double is 6, so 6. Five single rows give 2, 4 and 8, and with 6
    // asked the third growth stops at 6.
    const Case sCases[] = {
        { "no rows", 4, {}, {} },
        { "one row", 4, { 1 }, {} },
        { "rows asked for less one", 4, { 3 }, { 3 } },
        { "the rows asked for", 4, { 4 }, { 4 } },
        { "one row more than asked for", 4, { 5 }, { 4 } },
        { "blocks of 3 and 2", 8, { 3, 2 }, { 3, 6 } },
        { "a block per row doubles", 8, { 1, 1, 1, 1, 1 }, { 2, 4, 8 } },
        { "many blocks past the rows asked for", 6, { 2, 2, 2, 2 }, { 2, 4, 6 } },
        { "a count far beyond its rows", 6, { -2147483647 }, { 6 } },
        { "one row asked for", 1, { 1, 1 }, {} },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        stlStatus              sStatus[2];
        stlInt32               sCode[2] = { 0, 0 };
        stlBool                sBroken[2];
        stlInt32               sRows[2];
        std::vector<stlInt8>   sStatuses[2];
        std::vector<stlInt32>  sValues[2];
        FetchRead              sRead[2];
        // Both sets of blocks are made for the same number of rows; only the growing one begins
        // with fewer records.
        GrowingBlocks          sGrowing( sCase.mAsked );
        FetchBlocks            sPlain( sCase.mAsked );

        // The same reply is built and read twice, each time on its own link: first into the
        // growing blocks, then into blocks that have all their records from the start. The second
        // reading is the yardstick, so no expected values are listed.
        for( int sWay = 0; sWay < 2; sWay++ )
        {
            ASSERT_TRUE( reopen() );
            ReplyWriter sWriter = mPair.writer();
            int         sNext = 1;
            sWriter.ok( 14 ).varint( 0 ).varint( 1 );
            for( int sCount : sCase.mBlocks )
            {
                // A negative entry announces its absolute value and sends just two rows. The
                // widening comes before the sign change so that the negation cannot overflow.
                sWriter.varint( sCount < 0 ? -(int64_t)sCount : sCount );
                for( int i = 0; i < ( sCount < 0 ? 2 : sCount ); i++ )
                {
                    // Values run 100, 200, 300 and so on across all row blocks, so a row stored at
                    // the wrong index shows up in the comparison.
                    sRow( sWriter, 100 * sNext++, big() );
                }
            }
            sWriter.varint( 0 ).varint( sNext - 1 ).byte( 1 );
            reply( sWriter, true );

            if( sWay == 0 )
            {
                sRead[0].mStatus = cmlReadFetchResultGrowing( mHandle, &sRead[0].mSkipped, &sGrowing.mNode,
                                                              sCase.mAsked, GrowingBlocks::grow, &sRead[0].mFirst,
                                                              &sRead[0].mLast, sGrowing.mStatus.data(),
                                                              &sRead[0].mClosed, FetchBlocks::realloc, &sGrowing,
                                                              mStack );
                sRows[0] = sGrowing.mBlock.mRowCount;
            }
            else
            {
                sRead[1] = ReadFetch( mHandle, sPlain, mStack );
                sRows[1] = sPlain.mBlock.mRowCount;
            }
            sStatus[sWay] = sRead[sWay].mStatus;
            // Taken before the stack is emptied further down, and set to 0 on success so that the
            // two ways can be compared directly.
            sCode[sWay] = ( sStatus[sWay] == STL_SUCCESS ) ? 0 : TopCode( mStack );
            sBroken[sWay] = mHandle->mIsBroken;
            const std::vector<stlInt8> & sStatusBytes = ( sWay == 0 ) ? sGrowing.mStatus : sPlain.mStatus;
            const dtlDataValue * sRecords = ( sWay == 0 ) ? sGrowing.mValues.data() : sPlain.mValues.data();
            // Only rows counted in mRowCount are compared. In a failing case the records beyond
            // that count may differ between the two ways.
            for( stlInt32 i = 0; i < sRows[sWay]; i++ )
            {
                stlInt32 sValue;
                memcpy( &sValue, sRecords[i].mValue, 4 );
                sStatuses[sWay].push_back( sStatusBytes[i] );
                sValues[sWay].push_back( sValue );
            }
            STL_INIT_ERROR_STACK( mStack );
        }

        EXPECT_EQ( sStatus[0], sStatus[1] );
        EXPECT_EQ( sCode[0], sCode[1] );
        EXPECT_EQ( sBroken[0], sBroken[1] );
        EXPECT_EQ( sRows[0], sRows[1] );
        EXPECT_EQ( sStatuses[0], sStatuses[1] );
        EXPECT_EQ( sValues[0], sValues[1] );
        EXPECT_EQ( sRead[0].mFirst, sRead[1].mFirst );
        EXPECT_EQ( sRead[0].mLast, sRead[1].mLast );
        EXPECT_EQ( sRead[0].mClosed, sRead[1].mClosed );
        EXPECT_EQ( sGrowing.mAsks, sCase.mAsks );
        // Even a block that announces 2147483647 rows must not make the records outnumber the rows
        // asked for.
        EXPECT_LE( sGrowing.mBlock.mValueCount, sCase.mAsked );
    }
}

/* A growth that fails leaves the rows unread and the link broken. */
TEST_P( CommandTest, FetchIntoBlocksThatCannotGrowBreaksTheLink )
{
    ReplyWriter sWriter = mPair.writer();
    // Two rows are announced while the block holds one record, so the reader has to ask for growth
    // before it reads either row.
    sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 2 );
    sWriter.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 1, big() ) );
    sWriter.byte( 1 ).raw( Bytes{ 4 } ).raw( IntImage( 2, big() ) );
    sWriter.varint( 0 ).varint( 2 ).byte( 0 );
    reply( sWriter );

    GrowingBlocks sBlocks( 4 );
    FetchRead     sRead;
    sRead.mStatus = cmlReadFetchResultGrowing( mHandle, &sRead.mSkipped, &sBlocks.mNode, 4, GrowingBlocks::refuse,
                                               &sRead.mFirst, &sRead.mLast, sBlocks.mStatus.data(), &sRead.mClosed,
                                               FetchBlocks::realloc, &sBlocks, mStack );
    EXPECT_EQ( sRead.mStatus, STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), STL_ERRCODE_NOT_ENOUGH_MEMORY );
    EXPECT_TRUE( mHandle->mIsBroken );
    // Not even the first row is counted, although one record was there for it: the growth is
    // settled before any row of the block is read.
    EXPECT_EQ( sBlocks.mBlock.mRowCount, 0 );
    EXPECT_EQ( sBlocks.mBlock.mValueCount, 1 );
}

TEST_P( CommandTest, FetchTurnsFixedWidthImagesIntoTheClientsOrder )
{
    ReplyWriter sWriter = mPair.writer();
    Bytes       sBig;
    // Eight different bytes, so any swap that is incomplete or done in two halves changes the
    // value. The image fills the 8-byte buffer exactly.
    PutOrdered( sBig, 0x0102030405060708ull, 8, big() );
    sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 1 ).byte( 1 ).raw( Bytes{ 8 } ).raw( sBig );
    sWriter.varint( 0 ).varint( 1 ).byte( 0 );
    reply( sWriter );
    FetchBlocks sBlocks( 1 );
    sBlocks.mValues[0].mType = DTL_TYPE_NATIVE_BIGINT;
    ASSERT_EQ( ReadFetch( mHandle, sBlocks, mStack ).mStatus, STL_SUCCESS );
    stlInt64 sValue;
    memcpy( &sValue, sBlocks.mValues[0].mValue, 8 );
    EXPECT_EQ( sValue, 0x0102030405060708 );
}

/*
 * Description, target types, binding results, attributes
 */

TEST_P( CommandTest, TargetTypesDecodeIntoOperationMemory )
{
    ReplyWriter sWriter = mPair.writer();
    sWriter.ok( 15 ).byte( 0 ).varint( 0 );
    // One column without a name: data type 7, precision 10, scale 2, length unit 0 and interval
    // indicator 0. The named form of type 39 puts the name right after the data type.
    sWriter.ok( 15 ).byte( 1 ).varint( 1 ).raw( HexBytes( "07 0A 02 00 00" ) );
    sWriter.ok( 39 ).byte( 1 ).varint( 3 );
    sWriter.byte( 10 ).text( "FIRST" ).varint( 20 ).varint( DTL_NOT_APPLICABLE ).byte( 1 ).byte( 0 );
    // A name of 200 letters, longer than the type record can keep.
    sWriter.byte( 23 ).text( std::string( 200, 'L' ) ).varint( 2 ).varint( 6 ).byte( 0 ).byte( 10 );
    sWriter.byte( 24 ).text( "" ).varint( DTL_NOT_APPLICABLE ).varint( DTL_NOT_APPLICABLE ).byte( 0 ).byte( 0 );
    reply( sWriter );

    stlBool             sSkipped;
    stlInt8             sChanged = 9;
    stlInt32            sCount = -1;
    cmlTargetTypeInfo * sTypes = NULL;
    ASSERT_EQ( cmlReadTargetTypeResult( mHandle, &sSkipped, &sChanged, &sCount, &sTypes, mStack ), STL_SUCCESS );
    EXPECT_EQ( sChanged, 0 );
    EXPECT_EQ( sCount, 0 );
    // Also with no columns the pointer is set, to the start of the handle's operation memory. The
    // descriptions live there and not in memory of the caller's own.
    EXPECT_EQ( (void *)sTypes, mPair.mManager.mOperationMem );

    ASSERT_EQ( cmlReadTargetTypeResult( mHandle, &sSkipped, &sChanged, &sCount, &sTypes, mStack ), STL_SUCCESS );
    ASSERT_EQ( sCount, 1 );
    EXPECT_EQ( sTypes[0].mDataType, DTL_TYPE_NUMBER );
    EXPECT_EQ( sTypes[0].mPrecision, 10 );
    EXPECT_EQ( sTypes[0].mScale, 2 );
    EXPECT_EQ( sTypes[0].mLengthUnit, 0 );
    EXPECT_EQ( sTypes[0].mIntervalIndicator, 0 );

    ASSERT_EQ( cmlReadTargetTypeWithNameResult( mHandle, &sSkipped, &sChanged, &sCount, &sTypes, mStack ),
               STL_SUCCESS );
    ASSERT_EQ( sCount, 3 );
    EXPECT_STREQ( sTypes[0].mName, "FIRST" );
    EXPECT_EQ( sTypes[0].mScale, DTL_NOT_APPLICABLE );
    // The name is cut to 127 characters, and the interval indicator behind it still reads as 10,
    // so the cut part was consumed as well.
    EXPECT_EQ( std::string( sTypes[1].mName ), std::string( 127, 'L' ) );
    EXPECT_EQ( sTypes[1].mIntervalIndicator, 10 );
    EXPECT_STREQ( sTypes[2].mName, "" );
    EXPECT_EQ( sTypes[2].mDataType, DTL_TYPE_ROWID );
}

TEST_P( CommandTest, TargetTypeValuesOutsideTheirRangesBreakTheLink )
{
    // The first two cases are the counts -1 and 65536, which are refused before any column is
    // there to read. In the others a single field of one column lies outside its range; data type
    // 25 comes right after the 24 that is accepted as ROWID.
    const char * sCases[] = {
        "0F 00 00 81 FF FF FF FF",          /* negative count */
        "0F 00 00 81 00 01 00 00",          /* more columns than a result has */
        "0F 00 01 01 19 01 01 00 00",       /* data type 25 */
        "0F 00 01 01 0A 01 01 03 00",       /* length unit 3 */
        "0F 00 01 01 0A 01 01 00 0E",       /* interval indicator 14 */
    };
    for( const char * sHex : sCases )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        mSequence = 0;
        replyHex( sHex, true );
        stlBool             sSkipped;
        stlInt8             sChanged;
        stlInt32            sCount;
        cmlTargetTypeInfo * sTypes = NULL;
        EXPECT_EQ( cmlReadTargetTypeResult( mHandle, &sSkipped, &sChanged, &sCount, &sTypes, mStack ), STL_FAILURE )
            << sHex;
        EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL ) << sHex;
        EXPECT_TRUE( mHandle->mIsBroken );
    }
}

TEST_P( CommandTest, DescribeColReadsTextsCutToTheirBuffersAndWidensBytes )
{
    ReplyWriter sWriter = mPair.writer();
    // The nine texts come first, in the order of the buffers passed below. Then follow the type,
    // the numbers and the length unit, the precision 0A and the scale 81 80 00 00 00, which is the
    // mark for not applicable, and nine flag bytes.
    sWriter.ok( 8 ).text( "" ).text( "" ).text( "T" ).text( "T" ).text( std::string( 140, 'C' ) ).text( "LBL" )
           .text( "C" ).text( "'" ).text( "'" ).byte( 7 ).varint( 0 ).varint( 10 ).varint( 0 ).varint( 12 )
           .byte( 0 ).varint( 10 ).varint( 12 ).raw( HexBytes( "0A 81 80 00 00 00" ) );
    for( int i = 0; i < 9; i++ )
    {
        // The flags alternate 0 and 1, so a reader that shifted them by one place would turn every
        // one of them around.
        sWriter.byte( (uint8_t)( i % 2 ) );
    }
    reply( sWriter );

    char    sTexts[CML_DESCRIBE_TEXT_COUNT][CML_DESCRIBE_TEXT_BUFFER_SIZE];
    stlBool sFlags[CML_DESCRIBE_FLAG_COUNT];
    stlBool  sSkipped;
    stlInt32 sType = -1, sUnit = -1, sPrecision = 0, sScale = 0;
    stlInt16 sInterval = -1, sRadix = 0, sDtPrecision = -1;
    stlInt64 sDisplay = 0, sCharLength = 0, sOctetLength = 0;
    // Filled with a nonzero byte, so each text ends properly only if the reader writes the
    // terminator, also for the empty ones and the one that is cut.
    memset( sTexts, 0x7F, sizeof( sTexts ) );
    ASSERT_EQ( cmlReadDescribeColResult( mHandle, &sSkipped, sTexts[0], sTexts[1], sTexts[2], sTexts[3], sTexts[4],
                                         sTexts[5], sTexts[6], sTexts[7], sTexts[8], &sType, &sInterval, &sRadix,
                                         &sDtPrecision, &sDisplay, &sUnit, &sCharLength, &sOctetLength, &sPrecision,
                                         &sScale, &sFlags[0], &sFlags[1], &sFlags[2], &sFlags[3], &sFlags[4],
                                         &sFlags[5], &sFlags[6], &sFlags[7], &sFlags[8], mStack ), STL_SUCCESS );
    EXPECT_STREQ( sTexts[0], "" );
    EXPECT_STREQ( sTexts[1], "" );
    // 140 letters are cut to 128, and the label after them is still read whole.
    EXPECT_EQ( std::string( sTexts[4] ), std::string( 128, 'C' ) );
    EXPECT_STREQ( sTexts[5], "LBL" );
    EXPECT_EQ( sType, DTL_TYPE_NUMBER );
    EXPECT_EQ( sRadix, 10 );
    EXPECT_EQ( sDisplay, 12 );
    EXPECT_EQ( sUnit, 0 );
    EXPECT_EQ( sPrecision, 10 );
    EXPECT_EQ( sScale, DTL_NOT_APPLICABLE );
    EXPECT_EQ( sFlags[0], 0 );
    EXPECT_EQ( sFlags[8], 0 );
    EXPECT_EQ( sFlags[7], 1 );
}

TEST_P( CommandTest, CountsParameterTypesAndStatementIdResults )
{
    ReplyWriter sWriter = mPair.writer();
    // Nine results and one skipped result share one reply. Several have the same shape, a
    // statement id after the status, so each id is different and a result read by the wrong call
    // would show.
    sWriter.ok( 21 ).varint( 0 ).ok( 20 ).varint( 3 ).ok( 35 ).varint( 4 ).ok( 16 ).sid( 5 ).ok( 19 ).sid( 6 )
           .ok( 23 ).sid( 7 ).ok( 24 ).sid( 8 ).ok( 17 ).type( 16 ).byte( 4 );
    reply( sWriter );
    stlBool  sSkipped;
    stlInt32 sCount = -1;
    stlInt16 sIo = 0;
    stlInt64 sId = 0;
    ASSERT_EQ( cmlReadNumResultColsResult( mHandle, &sSkipped, &sCount, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCount, 0 );
    ASSERT_EQ( cmlReadNumParamsResult( mHandle, &sSkipped, &sCount, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCount, 3 );
    ASSERT_EQ( cmlReadParameterTypeResult( mHandle, &sSkipped, &sIo, mStack ), STL_SUCCESS );
    EXPECT_EQ( sIo, 4 );
    ASSERT_EQ( cmlReadBindTypeResult( mHandle, &sSkipped, &sId, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId, 5 );
    ASSERT_EQ( cmlReadSetStmtAttrResult( mHandle, &sSkipped, &sId, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId, 6 );
    ASSERT_EQ( cmlReadSetCursorNameResult( mHandle, &sSkipped, &sId, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId, 7 );
    ASSERT_EQ( cmlReadSetPosResult( mHandle, &sSkipped, &sId, mStack ), STL_SUCCESS );
    EXPECT_EQ( sId, 8 );
    ASSERT_EQ( cmlReadBindDataResult( mHandle, &sSkipped, mStack ), STL_SUCCESS );
    EXPECT_FALSE( sSkipped );
    // Planted to show that a skipped result leaves the caller's id as it was.
    sId = 99;
    ASSERT_EQ( cmlReadBindTypeResult( mHandle, &sSkipped, &sId, mStack ), STL_SUCCESS );
    EXPECT_TRUE( sSkipped );
    EXPECT_EQ( sId, 99 );
}

TEST_P( CommandTest, GetOutBindDataKeepsTheBoundTypeAndGrowsItsBufferOnce )
{
    ReplyWriter sWriter = mPair.writer();
    std::string sText( 500, 'o' );
    // Three results are good or skipped, and the last names data type 99. That one has to come
    // last, because the link is broken afterwards.
    sWriter.ok( 13 ).byte( DTL_TYPE_VARCHAR ).text( sText );
    sWriter.ok( 13 ).byte( DTL_TYPE_LONGVARCHAR ).text( "long" );
    sWriter.type( 13 ).byte( 4 );
    sWriter.ok( 13 ).byte( 99 ).byte( 0 );
    reply( sWriter );

    FetchBlocks sBlocks( 1 );
    dtlDataValue & sValue = sBlocks.mValues[0];
    // The caller states the bound type before each read. It is what the wire type is judged
    // against, and the reader never replaces it.
    sValue.mType = DTL_TYPE_VARCHAR;
    stlBool sSkipped;
    ASSERT_EQ( cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sValue, FetchBlocks::realloc, &sBlocks, mStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue.mType, (dtlDataType)DTL_TYPE_VARCHAR );
    // The 500-byte text is within one packet and needs a single growth from the 8-byte buffer. The
    // count is checked here, before the later reads could add to it.
    EXPECT_EQ( sBlocks.mCalls, 1 );
    EXPECT_EQ( std::string( (char *)sValue.mValue, sValue.mLength ), sText );
    /* text of the long type is the same text: taken, as the bound type */
    ASSERT_EQ( cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sValue, FetchBlocks::realloc, &sBlocks, mStack ),
               STL_SUCCESS );
    EXPECT_EQ( sValue.mType, (dtlDataType)DTL_TYPE_VARCHAR );
    EXPECT_EQ( std::string( (char *)sValue.mValue, sValue.mLength ), "long" );
    ASSERT_EQ( cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sValue, FetchBlocks::realloc, &sBlocks, mStack ),
               STL_SUCCESS );
    EXPECT_TRUE( sSkipped );
    // A skipped result leaves the value of the read before it in place.
    EXPECT_EQ( std::string( (char *)sValue.mValue, sValue.mLength ), "long" );
    EXPECT_EQ( cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sValue, FetchBlocks::realloc, &sBlocks, mStack ),
               STL_FAILURE );
    EXPECT_EQ( sValue.mType, (dtlDataType)DTL_TYPE_VARCHAR );
    EXPECT_TRUE( mHandle->mIsBroken );
}

/*
 * An output value in another type than the record's: converted where the
 * record's type holds it whole, else a protocol error; the record's type
 * never changes.
 */
TEST_P( CommandTest, GetOutBindDataConvertsAnotherTypeOnlyWithoutLoss )
{
    struct Case
    {
        const char * mName;
        dtlDataType  mBound;
        dtlDataType  mWire;
        // The image is kept as raw bytes with its prefix, since its width belongs to the wire type
        // and not to the bound one.
        Bytes        mImage;      /* length prefix and image, in the wire order */
        bool         mTaken;
        Bytes        mExpected;   /* the record's image afterwards, in the client's order */
    };
    // Builds a fixed-width image: the width as the length byte and then the value in the given
    // order.
    const auto sOrdered = [&]( uint64_t aValue, int aWidth, bool aBig )
    {
        Bytes sOut{ (uint8_t)aWidth };
        PutOrdered( sOut, aValue, aWidth, aBig );
        return sOut;
    };
    const bool  sBig = big();
    const uint16_t sOne = 1;
    // Finds the order of the machine running the test from the first byte of a two-byte 1.
    // Expected images are compared as stored in memory, so they have to be built in that order and
    // not in the wire's.
    const bool  sHostBig = ( *(const uint8_t *)&sOne == 0 );
    float       sReal = 1.5f;
    double      sDouble = 1.5;
    uint32_t    sRealBits;
    uint64_t    sDoubleBits;
    memcpy( &sRealBits, &sReal, 4 );
    memcpy( &sDoubleBits, &sDouble, 8 );
    const auto sHost = [&]( uint64_t aValue, int aWidth ) { Bytes sOut; PutOrdered( sOut, aValue, aWidth, sHostBig ); return sOut; };
    // A length prefix of 20000 with no text behind it. The refusal has to come from the length
    // alone, since a reader that waited for the bytes would run into the end of the stream
    // instead.
    const Bytes sLongText = [&] { Bytes sOut{ 0xFF }; PutOrdered( sOut, 20000, 4, sBig ); return sOut; }();

    // Integers are judged by value: -5 fits a SMALLINT and 70000 does not. Reals are judged by
    // type, so DOUBLE into REAL is refused even for 1.5, which a REAL could hold. Character and
    // binary values pass only into their long form here, CHAR keeping its trailing blank, while
    // VARCHAR into CHAR is refused. A NULL is taken whatever its type.
    const Case sCases[] = {
        { "SMALLINT into INTEGER", DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_NATIVE_SMALLINT, sOrdered( 300, 2, sBig ), true,
          sHost( 300, 4 ) },
        { "BIGINT into SMALLINT, in range", DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_BIGINT,
          sOrdered( (uint64_t)-5, 8, sBig ), true, sHost( (uint16_t)-5, 2 ) },
        { "INTEGER into SMALLINT, out of range", DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER,
          sOrdered( 70000, 4, sBig ), false, {} },
        { "REAL into DOUBLE", DTL_TYPE_NATIVE_DOUBLE, DTL_TYPE_NATIVE_REAL, sOrdered( sRealBits, 4, sBig ), true,
          sHost( sDoubleBits, 8 ) },
        { "DOUBLE into REAL", DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_DOUBLE, sOrdered( sDoubleBits, 8, sBig ), false,
          {} },
        { "NUMBER into BIGINT", DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NUMBER, HexBytes( "02 C1 02" ), false, {} },
        { "INTEGER into VARCHAR", DTL_TYPE_VARCHAR, DTL_TYPE_NATIVE_INTEGER, sOrdered( 7, 4, sBig ), false, {} },
        { "VARBINARY into VARCHAR", DTL_TYPE_VARCHAR, DTL_TYPE_VARBINARY, HexBytes( "02 41 42" ), false, {} },
        { "VARCHAR into CHAR", DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, HexBytes( "02 41 42" ), false, {} },
        { "CHAR into LONG VARCHAR", DTL_TYPE_LONGVARCHAR, DTL_TYPE_CHAR, HexBytes( "03 41 42 20" ), true,
          HexBytes( "41 42 20" ) },
        { "VARBINARY into LONG VARBINARY", DTL_TYPE_LONGVARBINARY, DTL_TYPE_VARBINARY, HexBytes( "02 00 FF" ), true,
          HexBytes( "00 FF" ) },
        { "LONG VARCHAR past VARCHAR's range", DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR, sLongText, false, {} },
        { "NULL of another type", DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_VARCHAR, HexBytes( "00" ), true, {} },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        ASSERT_TRUE( reopen() );
        ReplyWriter sWriter = mPair.writer();
        sWriter.ok( 13 ).byte( (uint8_t)sCase.mWire ).raw( sCase.mImage );
        reply( sWriter, true );

        FetchBlocks sBlocks( 1 );
        dtlDataValue & sValue = sBlocks.mValues[0];
        sValue.mType = sCase.mBound;
        // A nonzero length is planted so that the NULL case has to set it to 0; its expected image
        // is empty.
        sValue.mLength = 3;
        stlBool sSkipped = STL_TRUE;
        stlStatus sStatus = cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sValue, FetchBlocks::realloc, &sBlocks,
                                                         mStack );
        EXPECT_EQ( sValue.mType, sCase.mBound );
        // Checked for refused values too: a caller that looks at the record after a failure never
        // finds a length larger than the buffer.
        EXPECT_LE( sValue.mLength, sValue.mBufferSize );
        if( sCase.mTaken )
        {
            ASSERT_EQ( sStatus, STL_SUCCESS ) << stlGetLastDetailErrorMessage( mStack );
            EXPECT_FALSE( sSkipped );
            EXPECT_EQ( Bytes( (uint8_t *)sValue.mValue, (uint8_t *)sValue.mValue + sValue.mLength ), sCase.mExpected );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
            EXPECT_TRUE( mHandle->mIsBroken );
            // A refusal comes before any request for memory, also for the long text that would
            // have needed it.
            EXPECT_EQ( sBlocks.mCalls, 0 );
        }
        STL_INIT_ERROR_STACK( mStack );
    }
}

/*
 * A long value's announced length buys no memory the bytes do not bring:
 * the buffer grows as they arrive; a length past the type's range, or a
 * negative one, is refused before anything is taken.
 */
TEST_P( CommandTest, LongValuesGrowOnlyAsFarAsTheirBytesArrive )
{
    struct Case
    {
        const char * mName;
        bool         mOutParameter;
        int64_t      mAnnounced;
        size_t       mSent;
        stlInt32     mCode;         /* 0: the end of the stream, however the transport reports it */
        stlInt64     mMostWanted;   /* the largest buffer the callback may be asked for */
    };
    // The two cases with 5000 and 10 bytes sent show the bound: the buffer may reach 2048 at
    // first, and later twice what has arrived, so 10000 after 5000 bytes. 104857600 is the largest
    // length taken, and one more is refused. A limit of 0 means the callback may not be called at
    // all.
    const Case sCases[] = {
        { "fetched, 100 MB announced, 10 bytes sent", false, 104857600, 10, 0, 2048 },
        { "fetched, 100 MB announced, 5000 bytes sent", false, 104857600, 5000, 0, 2 * 5000 },
        { "fetched, 2 GB announced", false, INT32_MAX, 10, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, 0 },
        { "fetched, negative length", false, -7, 10, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, 0 },
        { "output, 100 MB announced, 10 bytes sent", true, 104857600, 10, 0, 2048 },
        { "output, one past the long range", true, 104857601, 10, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, 0 },
        { "output, negative length", true, INT32_MIN, 10, CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL, 0 },
    };
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        ASSERT_TRUE( reopen() );
        ReplyWriter sWriter = mPair.writer();
        Bytes       sPrefix{ 0xFF };
        // The prefix is written by hand because the length announced differs from the bytes sent.
        // A negative length keeps its bit pattern in the four low bytes.
        PutOrdered( sPrefix, (uint64_t)sCase.mAnnounced, 4, big() );
        if( sCase.mOutParameter )
        {
            sWriter.ok( 13 ).byte( DTL_TYPE_LONGVARCHAR );
        }
        else
        {
            sWriter.ok( 14 ).varint( 0 ).varint( 1 ).varint( 1 ).byte( 1 );
        }
        sWriter.raw( sPrefix ).raw( Bytes( sCase.mSent, 'v' ) );
        // The stream ends after the bytes sent, so a value announced longer than that fails rather
        // than waiting for the rest.
        reply( sWriter, true );

        FetchBlocks sBlocks( 1 );
        sBlocks.mValues[0].mType = DTL_TYPE_LONGVARCHAR;
        stlStatus sStatus;
        if( sCase.mOutParameter )
        {
            stlBool sSkipped;
            sStatus = cmlReadGetOutBindDataResult( mHandle, &sSkipped, &sBlocks.mValues[0], FetchBlocks::realloc,
                                                   &sBlocks, mStack );
        }
        else
        {
            sStatus = ReadFetch( mHandle, sBlocks, mStack ).mStatus;
        }
        EXPECT_EQ( sStatus, STL_FAILURE );
        // Where the stream simply ends, the error code depends on the transport, so only the
        // failure itself is required.
        if( sCase.mCode != 0 )
        {
            EXPECT_EQ( TopCode( mStack ), sCase.mCode );
            EXPECT_TRUE( mHandle->mIsBroken );
        }
        EXPECT_LE( sBlocks.mValues[0].mLength, sBlocks.mValues[0].mBufferSize );
        // Stays 0 when the callback was never called, which is how the cases with a limit of 0 are
        // proved.
        stlInt64 sMost = 0;
        for( stlInt64 sWanted : sBlocks.mWanted )
        {
            sMost = std::max( sMost, sWanted );
        }
        EXPECT_LE( sMost, sCase.mMostWanted );
        STL_INIT_ERROR_STACK( mStack );
    }
}

TEST_P( CommandTest, StatementAttributesAndCursorNamesStayInsideTheCallersBuffers )
{
    ReplyWriter sWriter = mPair.writer();
    // An attribute result holds the statement id, the attribute, the kind of value, the value and
    // its full length. 82 01 00 is the number 256 of kind 2; kind 1 is a text.
    sWriter.ok( 18 ).sid( 5 ).varint( 9 ).byte( 2 ).raw( HexBytes( "82 01 00" ) ).varint( 4 );
    sWriter.ok( 18 ).sid( 5 ).varint( 7 ).byte( 1 ).text( "" ).varint( 600 );
    sWriter.ok( 18 ).sid( 5 ).varint( 7 ).byte( 1 ).text( std::string( 20, 'p' ) ).varint( 20 );
    sWriter.ok( 22 ).sid( 5 ).text( "C1" );
    sWriter.ok( 22 ).sid( 5 ).text( std::string( 300, 'K' ) );
    reply( sWriter );

    stlBool  sSkipped;
    stlInt64 sId;
    stlInt32 sAttr, sKind, sCopied, sLength, sNumber = 0;
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sId, &sAttr, &sKind, &sNumber, 4, &sCopied, &sLength,
                                         mStack ), STL_SUCCESS );
    EXPECT_EQ( sNumber, 256 );
    EXPECT_EQ( sCopied, 4 );
    EXPECT_EQ( sKind, 2 );
    // With no buffer and a size of 0 nothing is copied, but the full length of 600 is still
    // reported, so a caller can ask for the size first.
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sId, &sAttr, &sKind, NULL, 0, &sCopied, &sLength,
                                         mStack ), STL_SUCCESS );
    EXPECT_EQ( sCopied, 0 );
    EXPECT_EQ( sLength, 600 );
    char sText[16];
    // The zeros beyond the ten bytes offered are what ends the string in the check below. A reader
    // that wrote past its limit would make the text longer.
    memset( sText, 0, sizeof( sText ) );
    ASSERT_EQ( cmlReadGetStmtAttrResult( mHandle, &sSkipped, &sId, &sAttr, &sKind, sText, 10, &sCopied, &sLength,
                                         mStack ), STL_SUCCESS );
    EXPECT_EQ( sCopied, 10 );
    EXPECT_EQ( std::string( sText ), std::string( 10, 'p' ) );

    char sName[128];
    ASSERT_EQ( cmlReadGetCursorNameResult( mHandle, &sSkipped, &sId, sName, sizeof( sName ), mStack ), STL_SUCCESS );
    EXPECT_STREQ( sName, "C1" );
    ASSERT_EQ( cmlReadGetCursorNameResult( mHandle, &sSkipped, &sId, sName, sizeof( sName ), mStack ), STL_SUCCESS );
    // The 300-letter name is cut to 127 characters plus a terminator. The buffer was never
    // cleared, so the terminator comes from the reader.
    EXPECT_EQ( std::string( sName ), std::string( 127, 'K' ) );
}

/*
 * XA results
 */

TEST_P( CommandTest, XaResultsKeepTheReturnCodeWhateverTheStatus )
{
    ReplyWriter sWriter = mPair.writer();
    sWriter.type( 28 ).byte( 0 ).fixed( 0, 4 );
    // The return code follows the status directly, in front of the record count and the records.
    // That order lets the reader hand back -6 although the result is a failure.
    sWriter.type( 28 ).byte( 5 ).fixed( (uint32_t)-6, 4 ).byte( 1 ).record( "HY000", 90012, "protocol" );
    sWriter.type( 34 ).byte( 0 ).fixed( 0, 4 ).fixed( 0, 8 );
    // One branch: format id 7, a global part of 2 and a branch part of 1, each in eight bytes, and
    // then the 2 + 1 = 3 bytes of data.
    sWriter.type( 34 ).byte( 0 ).fixed( 0, 4 ).fixed( 1, 8 ).fixed( 7, 8 ).fixed( 2, 8 ).fixed( 1, 8 ).text( "xyz" );
    reply( sWriter );

    stlInt16 sType = 0;
    stlInt32 sCode = 99;
    ASSERT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_SUCCESS );
    EXPECT_EQ( sType, 28 );
    EXPECT_EQ( sCode, 0 );
    EXPECT_EQ( cmlReadXaResult( mHandle, &sType, &sCode, mStack ), STL_FAILURE );
    EXPECT_EQ( sCode, -6 );
    EXPECT_EQ( TopCode( mStack ), 90012 );

    XID      sXids[2];
    stlInt64 sCount = -1;
    // A pattern that shows whether a result without branches leaves the caller's array untouched.
    memset( sXids, 0x33, sizeof( sXids ) );
    ASSERT_EQ( cmlReadXaRecoverResult( mHandle, &sCount, sXids, 2, &sCode, mStack ), STL_SUCCESS );
    EXPECT_EQ( sCount, 0 );
    EXPECT_EQ( sXids[0].formatID, 0x3333333333333333 );
    ASSERT_EQ( cmlReadXaRecoverResult( mHandle, &sCount, sXids, 2, &sCode, mStack ), STL_SUCCESS );
    ASSERT_EQ( sCount, 1 );
    EXPECT_EQ( sXids[0].formatID, 7 );
    EXPECT_EQ( sXids[0].gtrid_length, 2 );
    EXPECT_EQ( std::string( sXids[0].data, 3 ), "xyz" );
}

TEST_P( CommandTest, XaRecoverRefusesMoreBranchesOrLongerIdsThanTheCallerHolds )
{
    struct Case { const char * mName; std::function<void( ReplyWriter & )> mBody; };
    // The caller has room for two branches. 65 is one past the 64 bytes of a global id, and 129 is
    // one past the 128 bytes of XID data, although both lengths there are allowed. In the last
    // case the lengths add up to 3 and only 2 bytes follow.
    const Case sCases[] = {
        { "three for two", []( ReplyWriter & w ) { w.fixed( 3, 8 ); } },
        { "negative count", []( ReplyWriter & w ) { w.fixed( (uint64_t)-1, 8 ); } },
        { "gtrid of 65", []( ReplyWriter & w ) { w.fixed( 1, 8 ).fixed( 1, 8 ).fixed( 65, 8 ).fixed( 0, 8 ); } },
        { "data of 129", []( ReplyWriter & w )
          { w.fixed( 1, 8 ).fixed( 1, 8 ).fixed( 64, 8 ).fixed( 64, 8 ).text( std::string( 129, 'd' ) ); } },
        { "data shorter than its ids", []( ReplyWriter & w )
          { w.fixed( 1, 8 ).fixed( 1, 8 ).fixed( 2, 8 ).fixed( 1, 8 ).text( "xy" ); } },
    };
    for( const Case & sCase : sCases )
    {
        mPair.close();
        ASSERT_TRUE( mPair.open( 1024, big() ) );
        mSequence = 0;
        ReplyWriter sWriter = mPair.writer();
        sWriter.type( 34 ).byte( 0 ).fixed( 0, 4 );
        sCase.mBody( sWriter );
        reply( sWriter, true );
        XID      sXids[2];
        stlInt64 sCount = 0;
        stlInt32 sCode = 0;
        EXPECT_EQ( cmlReadXaRecoverResult( mHandle, &sCount, sXids, 2, &sCode, mStack ), STL_FAILURE ) << sCase.mName;
        EXPECT_TRUE( mHandle->mIsBroken ) << sCase.mName;
    }
}

/*
 * Memory and the serving side
 */

TEST_P( CommandTest, OperationMemoryGrowsAndIsReusedUntilItMustGrowAgain )
{
    void * sFirst = NULL;
    void * sSecond = NULL;
    // Fits the memory the manager already has, so the block returned is its start.
    ASSERT_EQ( cmgAllocOperationMem( mHandle, 1000, &sFirst, mStack ), STL_SUCCESS );
    EXPECT_EQ( sFirst, mPair.mManager.mOperationMem );
    ASSERT_EQ( cmgAllocOperationMem( mHandle, 40000, &sSecond, mStack ), STL_SUCCESS );
    EXPECT_EQ( mPair.mManager.mOperationMemSize, 40000 );
    // Writes the whole block, so a block smaller than its recorded size would be caught by a
    // memory checker.
    memset( sSecond, 0xAB, 40000 );
    void * sThird = NULL;
    ASSERT_EQ( cmgAllocOperationMem( mHandle, 1000, &sThird, mStack ), STL_SUCCESS );
    // A later, smaller request returns the same address: requests are not stacked behind each
    // other. What one call put there is open to be overwritten by the next, so results kept in
    // operation memory have to be used or copied first.
    EXPECT_EQ( sThird, sSecond );

    /* a manager without operation memory still has a mark to return to */
    cmlMemoryManager sManager;
    cmlProtocolSentence sSentence;
    cmlHandle sHandle;
    // Starts with packets of 64 bytes and no operation memory, so the request for 100 bytes has to
    // create the first block.
    ASSERT_EQ( cmlInitializeMemoryManager( &sManager, 64, 0, mStack ), STL_SUCCESS );
    cmlInitializeHandle( &sHandle, &mPair.mContext, 0xFF, 0, 0, 0, mStack );
    cmlInitializeProtocolSentence( &sHandle, &sSentence, &sManager, mStack );
    void * sMemory = NULL;
    ASSERT_EQ( cmgAllocOperationMem( &sHandle, 100, &sMemory, mStack ), STL_SUCCESS );
    memset( sMemory, 0, 100 );
    cmlFinalizeMemoryManager( &sManager, mStack );

    // 31 is one below the smallest packet size, the same limit the handshake result is held to.
    EXPECT_EQ( cmlInitializeMemoryManager( &sManager, 31, 0, mStack ), STL_FAILURE );
}

TEST_P( CommandTest, ServingSideReceivesARequestPacketInPieces )
{
    Bytes sPacket;
    // The header is eight bytes: a four-byte length, an end byte and three more. The length counts
    // only the payload, so 42 stands for a packet of 50 bytes.
    PutOrdered( sPacket, 42, 4, false );
    sPacket.push_back( 0x80 );
    sPacket.resize( 50, 0x44 );
    char     sBuffer[64];
    stlInt32 sReceived = 0, sLength = 0;
    stlInt8  sEnd = 0;
    stlBool  sComplete = STL_TRUE;
    // The roles are turned around here: the handle's own socket receives the request and the test
    // sends from the other end.
    stlContext sServer = { STL_IO_KIND_SOCKET, mPair.mContext.mSocket, 0, 0, {} };
    int sFlags = fcntl( sServer.mSocket, F_GETFL );
    // The test sends and receives on one thread. A blocking read for a piece not yet sent would
    // never return, while a non-blocking one comes back with sComplete false.
    fcntl( sServer.mSocket, F_SETFL, sFlags | O_NONBLOCK );

    // Running totals, not sizes: the pieces are 10, 30 and 10 bytes. The first already holds the
    // header and two bytes of the payload.
    size_t sCuts[] = { 10, 40, 50 };
    size_t sSent = 0;
    for( size_t sCut : sCuts )
    {
        ASSERT_EQ( ::send( mPair.serverSocket(), sPacket.data() + sSent, sCut - sSent, 0 ), (ssize_t)( sCut - sSent ) );
        sSent = sCut;
        // Progress between calls is kept in sReceived, so the same variables and buffer have to be
        // passed each time until sComplete is true. An unfinished packet counts as success.
        ASSERT_EQ( cmlRecvRequestAsync( &sServer, sBuffer, sizeof( sBuffer ), NULL, &sReceived, &sLength, &sEnd,
                                        &sComplete, mStack ), STL_SUCCESS );
        EXPECT_EQ( sComplete == STL_TRUE, sCut == 50 ) << sCut;
    }
    EXPECT_EQ( sReceived, 50 );
    EXPECT_EQ( sLength, 42 );
    EXPECT_EQ( (uint8_t)sEnd, 0x80 );

    /* a length the buffer cannot hold is refused before it is read */
    Bytes sHuge;
    PutOrdered( sHuge, 4000, 4, false );
    // Only 32 bytes are sent, but the header claims 4000 for a buffer of 64, so the refusal has to
    // come from the header alone.
    sHuge.resize( 32, 0 );
    ASSERT_EQ( ::send( mPair.serverSocket(), sHuge.data(), sHuge.size(), 0 ), 32 );
    // A new packet starts from 0; with the old 50 the call would take the new bytes as a
    // continuation.
    sReceived = 0;
    EXPECT_EQ( cmlRecvRequestAsync( &sServer, sBuffer, sizeof( sBuffer ), NULL, &sReceived, &sLength, &sEnd,
                                    &sComplete, mStack ), STL_FAILURE );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
    fcntl( sServer.mSocket, F_SETFL, sFlags );
}

TEST_P( CommandTest, ServingSideReadsVersionAndPreHandshakeAndAnswers )
{
    /* the client's first bytes, as the serving side finds them in its buffer */
    ASSERT_EQ( cmlWriteVersion( mHandle, mStack ), STL_SUCCESS );
    // The version goes out by itself, without a packet header, and the PreHandshake after it is an
    // ordinary packet. The version therefore needs its own send call.
    ASSERT_EQ( cmlSendVersion( mHandle, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlWritePreHandshakeCommand( mHandle, CML_CONNECTION_MODE_DEFAULT, mStack ), STL_SUCCESS );
    ASSERT_EQ( cmlSendPacket( mHandle, mStack ), STL_SUCCESS );
    /* before the byte order is agreed everything is in the client's own order */
    mPair.mBigEndian = false;
    Bytes sStream = mPair.drain();
    // Six bytes of version, three numbers of two bytes each, and then one packet of 32 bytes. Its
    // header gives a payload of 6, and the rest up to 32 is filler.
    ASSERT_EQ( sStream.size(), 6u + 32u );
    EXPECT_EQ( ToHex( Bytes( sStream.begin(), sStream.begin() + 20 ) ),
               "01 00 03 00 02 00 06 00 00 00 80 00 00 00 26 03 03 00 00 00" );

    // The client's own bytes are put into the receive buffer of the same handle, which now acts as
    // the serving side. mReadPos and mReadEnd have to be set by hand, since no receive call fills
    // them here.
    memcpy( mPair.mSentence.mRecvBuffer, sStream.data(), sStream.size() );
    mPair.mSentence.mReadPos = mPair.mSentence.mRecvBuffer;
    mPair.mSentence.mReadEnd = mPair.mSentence.mRecvBuffer + sStream.size();
    stlInt16 sMajor, sMinor, sPatch;
    stlInt32 sMode = 0;
    ASSERT_EQ( cmlReadVersion( mHandle, &sMajor, &sMinor, &sPatch, mStack ), STL_SUCCESS );
    // Joins the three numbers into one check: 1, 3 and 2 give 100 + 30 + 2 = 132.
    EXPECT_EQ( sMajor * 100 + sMinor * 10 + sPatch, 132 );
    ASSERT_EQ( cmlReadPreHandshake( mHandle, &sMode, mStack ), STL_SUCCESS );
    EXPECT_EQ( sMode, 3 );

    ASSERT_EQ( cmlWritePreHandshakeResult( mHandle, mStack ), STL_SUCCESS );
    EXPECT_EQ( sent(), "26 00 FF" );

    /* a PreHandshake without its last bit is refused with a warning */
    sStream[6 + 4] = 0x00;
    memcpy( mPair.mSentence.mRecvBuffer, sStream.data() + 6, 32 );
    mPair.mSentence.mReadPos = mPair.mSentence.mRecvBuffer;
    mPair.mSentence.mReadEnd = mPair.mSentence.mRecvBuffer + 32;
    EXPECT_EQ( cmlReadPreHandshake( mHandle, &sMode, mStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorData( mStack )->mErrorLevel, STL_ERROR_LEVEL_WARNING );
    EXPECT_EQ( TopCode( mStack ), CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL );
}

// Runs every test of the class twice. The value false keeps the client's own order on the wire and
// true sets big-endian; the lambda turns them into readable suffixes of the test names.
INSTANTIATE_TEST_SUITE_P( ByteOrder, CommandTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return aInfo.param ? std::string( "BigEndian" ) : std::string( "Native" ); } );

}  // namespace
