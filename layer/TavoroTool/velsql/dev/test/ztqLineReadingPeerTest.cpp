/*
 * ztqLineReadingPeerTest.cpp: what the command loop makes of a line is what
 * the classifier reads in it, wherever the line comes from: each script
 * runs through --import, a pipe and a login script against the test peer,
 * and the statements the peer received say what ran.
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "ztqImportRun.h"

namespace
{

using namespace std::string_literals;

/*
 * The texts of the statements the peer was given to run (line ends written
 * as "\n"), but the tool's own reading of its settings.
 */
std::vector<std::string> StatementsReceived( const std::string & aLog )
{
    std::vector<std::string> sTexts;

    for( const std::vector<std::string> & sFields : ztqReadPeerLog( aLog ) )
    {
        if( ( sFields.size() > 5 ) && ( ( sFields[2] == "ExecDirect" ) || ( sFields[2] == "Prepare" ) ) &&
            ( sFields[5].find( "X$PROPERTY" ) == std::string::npos ) )
        {
            sTexts.push_back( sFields[5] );
        }
    }
    return sTexts;
}

struct LineCase
{
    const char *             mName;
    std::string              mScript;
    std::vector<std::string> mReceived;   /* each statement the peer received holds these words, in order */
    std::vector<std::string> mShown;      /* what the output holds */
    std::vector<std::string> mNotShown;   /* and what it does not */
    const char *             mSpool = nullptr;   /* a file the script spools into, which does not show them either */
    std::vector<std::string> mNotReceived = {};  /* what no statement the peer received holds */
    const char *             mEnvironment = "";  /* NAME=value words velsql runs with */
};

const std::string sLongBlanks( 9000, ' ' );

const LineCase LINE_CASES[] = {
    /* a carriage return inside a line is a blank, as the classifier reads it */
    { "CarriageReturnAfterAComment",
      "create table tcr (id integer);\n/* remove the first row */\rdelete from tcr where id = 1;\n",
      { "create table tcr", "delete from tcr" }, {}, {} },
    { "CarriageReturnBeforeABlock",
      "create table tcb (id integer);\n   \rbegin\n  insert into tcb values (1);\n  insert into tcb values (2);\n"
      "end;\n/\n",
      { "create table tcb", "begin\\n  insert into tcb values (1);\\n  insert into tcb values (2);\\nend;" }, {}, {} },
    /* a file with old Mac line ends is one line: refused whole, not dropped without a word */
    { "OldMacLineEnds",
      "/* header */\rinsert into tmac values (1);\rinsert into tmac values (2);\r",
      {}, { "ERR-42000(40000)" }, {} },
    /* a block comment over several lines before a tool command */
    { "CommentLinesBeforeSet",
      "create table tbs (id integer);\n/* the width\n   of a page */ set linesize 100\ninsert into tbs values (1);\n",
      { "create table tbs", "insert into tbs values (1)" }, {}, { "(40000)" } },
    { "CommentLinesBeforeHost",
      "create table tbh (id integer);\n/* run\n   the shell */ \\host echo line-reading-$((6*7))\n"
      "insert into tbh values (2);\n",
      { "create table tbh", "insert into tbh values (2)" }, { "line-reading-42" }, { "(40000)" } },
    { "CommentLinesBeforeBang",
      "create table tbb (id integer);\n/* run\n   the shell */ !echo line-reading-$((7*7))\n"
      "insert into tbb values (3);\n",
      { "create table tbb", "insert into tbb values (3)" }, { "line-reading-49" }, { "(40000)" } },
    { "CommentLinesBeforeExecSql",
      "create table tbe (id integer);\n/* run\n   it */ exec sql insert into tbe values (4);\n"
      "insert into tbe values (5);\n",
      { "create table tbe", "insert into tbe values (4)", "insert into tbe values (5)" }, {}, { "(40000)" } },
    /* a quote in a hint that opens nothing complete is a quote of its own there */
    { "LoneQuoteInAHint",
      "create table thq (a integer);\ndelete /*+ no index, it's small */ from thq where a = 1;\n"
      "insert into thq values (6);\n\\quit\ninsert into thq values (7);\n",
      { "create table thq", "delete /*+ no index, it's small */ from thq", "insert into thq values (6)" }, {},
      { "(40069)", "(40000)" } },
    { "LoneQuoteInAHintLine",
      "create table thl (a integer);\n/*+ it's a note */\ninsert into thl values (8);\n",
      { "create table thl", "insert into thl values (8)" }, {}, { "(40069)", "(40000)" } },
    /* a block refused for one line runs nothing of itself, and the input goes on after its "/" */
    { "NulByteInABlock",
      "create table tnb (id integer);\ninsert into tnb values (1);\nbegin\n  null\0;\n"
      "  delete from tnb where id = 1;\nend;\n/\ninsert into tnb values (2);\n"s,
      { "create table tnb", "insert into tnb values (1)", "insert into tnb values (2)" },
      { "ERR-HY000(40068): line 4 of the input holds a NUL byte" }, { "(40000)" } },
    { "NulByteInAStatement",
      "create table tns (id integer);\ndelete from tns\n where\0 id = 1\n  and id = 2;\ninsert into tns values (3);\n"s,
      { "create table tns", "insert into tns values (3)" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte" }, { "(40000)" } },
    /* a byte-order mark opening the input */
    { "ByteOrderMark",
      "\xEF\xBB\xBF" "create table tbom (id integer);\ninsert into tbom values (1);\n",
      { "create table tbom", "insert into tbom values (1)" }, {}, { "(40000)" } },
    /* a tool command is judged by its words, not by the blanks before them */
    { "ToolCommandAfterManyBlanks",
      "create table tlb (id integer);\n" + sLongBlanks + "\\host echo line-reading-$((8*8))\n"
      "insert into tlb values (1);\n",
      { "create table tlb", "insert into tlb values (1)" }, { "line-reading-64" }, { "(40064)" } },
    /* a "/" that ends the input without a line end is a word to the classifier, not a comment */
    { "SlashEndingTheInput",
      "create table tse (id integer);\ninsert into tse values (1);\n/",
      { "create table tse", "insert into tse values (1)" }, { "ERR-42000(40071)" }, {} },
    /* a password is not shown, wherever on its line the command's first word stands */
    { "ConnectAfterCommentLines",
      "create table tpw (id integer);\n/* who\n   logs in */ connect U1 secret\ninsert into tpw values (1);\n",
      { "create table tpw", "insert into tpw values (1)" }, {}, { "secret" } },
    { "XaOpenAfterCommentLines",
      "/* the\n   branch */ \\xa open 'DSN=VELLUMBASE;UID=U1;PWD=secret'\n", {}, { "XA Session opened" }, { "secret" } },

    /* a block comment opened after a ";" runs to its end, whatever it holds: the statement before it runs alone */
    { "CommentAfterSemicolonHoldingADelete",
      "create table tca (id integer);\ninsert into tca values (1);\ninsert into tca values (2); /*\n"
      "delete from tca;\n*/\nselect id from tca;\n",
      { "create table tca", "insert into tca values (1)", "insert into tca values (2)", "select id from tca" },
      { "2 rows selected" }, { "(40000)", "row deleted" }, nullptr, { "/*", "delete" } },
    { "CommentAfterSemicolonOverSeveralLines",
      "create table tcs (id integer);\ninsert into tcs values (1); /* put aside:\n  delete from tcs where id = 1;\n"
      "  update tcs set id = 9;\n   and the rest */\ninsert into tcs values (2);\n",
      { "create table tcs", "insert into tcs values (1)", "insert into tcs values (2)" }, {},
      { "(40000)", "row deleted", "row updated" }, nullptr, { "/*", "delete", "update" } },
    { "CommentAfterSemicolonHoldingSemicolonsAndSlashes",
      "create table tcl (id integer);\ninsert into tcl values (1); /* ;\n;\n/\n  / ; */\ninsert into tcl values (2);\n",
      { "create table tcl", "insert into tcl values (1)", "insert into tcl values (2)" }, {}, { "(40000)" }, nullptr,
      { "/*" } },
    { "CommentAfterSemicolonHoldingABlock",
      "create table tcp (id integer);\ninsert into tcp values (1); /*\nbegin\n  delete from tcp;\nend;\n/\n*/\n"
      "insert into tcp values (2);\n",
      { "create table tcp", "insert into tcp values (1)", "insert into tcp values (2)" }, {}, { "(40000)" }, nullptr,
      { "/*", "delete" } },
    { "CommentAfterSemicolonAfterALineComment",
      "create table tcd (id integer);\ninsert into tcd values (1); /* a */ /*\ndelete from tcd;\n*/ -- done\n"
      "insert into tcd values (2);\n",
      { "create table tcd", "insert into tcd values (1)", "insert into tcd values (2)" }, {}, { "(40000)" }, nullptr,
      { "/*", "--" } },
    { "HintAfterSemicolon",
      "create table tch (id integer);\ninsert into tch values (1); /*+\ndelete from tch;\n*/\ninsert into tch values (2);\n",
      { "create table tch", "insert into tch values (2)" }, { "ERR-42000(40000)" }, { "row deleted" } },

    /* a NUL byte anywhere, a first word's too, refuses the whole block it would be without it */
    { "NulByteInDeclare",
      "create table tnd (id integer);\ninsert into tnd values (1);\ndecl\0are\n  v integer;\nbegin\n"
      "  delete from tnd;\nend;\n/\ninsert into tnd values (2);\n"s,
      { "create table tnd", "insert into tnd values (1)", "insert into tnd values (2)" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte" }, { "(40000)", "row deleted" } },
    { "NulByteInBegin",
      "create table tnn (id integer);\ninsert into tnn values (1);\nbeg\0in\n  null;\n  delete from tnn;\nend;\n/\n"
      "insert into tnn values (2);\n"s,
      { "create table tnn", "insert into tnn values (1)", "insert into tnn values (2)" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte" }, { "(40000)", "row deleted" } },
    { "NulByteInProcedure",
      "create table tnp (id integer);\ninsert into tnp values (1);\ncreate or replace proce\0dure pnp as\nbegin\n"
      "  null;\n  delete from tnp;\nend;\n/\ninsert into tnp values (2);\n"s,
      { "create table tnp", "insert into tnp values (1)", "insert into tnp values (2)" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte" }, { "(40000)", "row deleted" } },
    { "NulByteInACommentBeforeBegin",
      "create table tnc (id integer);\ninsert into tnc values (1);\n/*\0+ the block */ begin\n  null;\n"
      "  delete from tnc;\nend;\n/\ninsert into tnc values (2);\n"s,
      { "create table tnc", "insert into tnc values (1)", "insert into tnc values (2)" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte" }, { "(40000)", "row deleted" } },

    /* "/\*\/" inside a hint is a "/" and the hint's end */
    { "CommentStartEndingAHint",
      "create table thx (a integer);\ninsert into thx values (1);\ndelete /*+ full(thx) /*/ from thx where a = 1;\n"
      "insert into thx values (2);\n\\quit\ninsert into thx values (3);\n",
      { "create table thx", "insert into thx values (1)", "delete /*+ full(thx) /*/ from thx", "insert into thx values (2)" },
      { "1 row deleted" }, { "(40069)", "(40000)" } },
    { "CommentStartEndingAHintOnItsOwnLine",
      "create table thy (a integer);\ninsert into thy values (1);\ndelete\n/*+ full(thy) /*/\nfrom thy where a = 1;\n"
      "insert into thy values (2);\n\\quit\ninsert into thy values (3);\n",
      { "create table thy", "insert into thy values (1)", "delete\\n/*+ full(thy) /*/\\nfrom thy",
        "insert into thy values (2)" }, { "1 row deleted" }, { "(40069)", "(40000)" } },

    /* a NUL byte neither ends a comment nor begins one: nothing commented out runs, nothing is carried off */
    { "NulBetweenTheStarAndTheSlashOfACommentEnd",
      "create table tn1 (a integer);\ninsert into tn1 values (1);\n/* the next lines are commented out *\0/\n"
      "delete from tn1 where a = 1;\n*/\ninsert into tn1 values (2);\ninsert into tn1 values (3);\nselect a from tn1;\n"s,
      { "create table tn1", "insert into tn1 values (1)", "insert into tn1 values (3)", "select a from tn1" },
      { "ERR-HY000(40068): line 3 of the input holds a NUL byte", "2 rows selected" }, { "row deleted" } },
    { "NulBetweenTheDashesOfAComment",
      "create table tn2 (a integer);\ninsert into tn2 values (1) -\0- the first row;\ninsert into tn2 values (2);\n"s,
      { "create table tn2", "insert into tn2 values (2)" },
      { "ERR-HY000(40068): line 2 of the input holds a NUL byte" }, { "(40069)", "(40071)" } },
    { "NulBetweenTheSlashAndTheStarOfAComment",
      "create table tn3 (a integer);\ninsert into tn3 values (1); /\0* put aside\ninsert into tn3 values (2);\n"s,
      { "create table tn3", "insert into tn3 values (2)" },
      { "ERR-HY000(40068): line 2 of the input holds a NUL byte" }, { "(40069)", "(40071)" } },
    { "NulInACommentLineBeforeAStatement",
      "create table tn4 (a integer);\n-- the first row\0\ninsert into tn4 values (1);\ninsert into tn4 values (2);\n"s,
      { "create table tn4", "insert into tn4 values (2)" },
      { "ERR-HY000(40068): line 2 of the input holds a NUL byte" }, {} },

    /* a connect or an \\xa open after a comment or a statement on its line shows no password anywhere */
    { "ConnectAfterACommentClosedOnALaterLine",
      "\\spool 'pw1.lst'\nselect 1 as a from dual; /*\n*/ connect U5 rook4gate;\n\\history\n\\spool off\n",
      {}, { "ERR-42000(40000)", "connect U5" }, { "rook4gate" }, "pw1.lst" },
    { "ConnectAfterACommentOnItsLine",
      "\\spool 'pw2.lst'\nselect 1 as a from dual; /* x */ connect U5 rook4gate;\n\\history\n\\spool off\n",
      {}, { "ERR-42000(40000)", "connect U5" }, { "rook4gate" }, "pw2.lst" },
    { "ConnectWhosePasswordIsOnTheNextLine",
      "\\spool 'pw3.lst'\nselect 1 as a\n  from dual /* c */ connect U5\nrook4gate;\n\\history\n\\spool off\n",
      {}, { "ERR-42000(40000)", "connect U5" }, { "rook4gate" }, "pw3.lst" },
    { "XaOpenAfterACommentClosedOnALaterLine",
      "\\spool 'pw4.lst'\nselect 1 as a from dual; /*\n*/ \\xa open 'DSN=VELLUMBASE;UID=U1;PWD=rook4gate';\n"
      "\\history\n\\spool off\n",
      {}, { "ERR-42000(40000)", "PWD=" }, { "rook4gate" }, "pw4.lst" },
    { "ConnectAfterACommentInTheEditedText",
      "select 1 as a from dual; /* x */ connect U5 rook4gate;\n\\edit\n",
      {}, { "ERR-42000(40000)", "connect U5" }, { "rook4gate" }, nullptr, {}, "EDITOR=true" },
    /* a connect inside a comment after a statement is never sent: the statement goes alone */
    { "ConnectLineInsideACommentIsNotSent",
      "select 1 as a from dual; /*\nconnect U5 rook4gate\n*/\n", { "select 1 as a from dual" }, { "1 row selected" },
      { "rook4gate" }, nullptr, { "rook4gate", "/*" } },

    { "ExecSqlWithAConnectInACommentAfterItsSemicolon",
      "create table te1 (a integer);\n\\exec sql insert into te1 values (1); /*\nconnect U5 rook4gate\n*/\n"
      "explain plan select a from te1; -- connect U5 rook4gate\nselect a from te1;\n",
      { "create table te1", "insert into te1 values (1)", "select a from te1", "select a from te1" },
      { "1 row selected" }, { "rook4gate" }, nullptr, { "rook4gate", "/*", "--" } },

    /* a quit word with a note after it quits: nothing after it runs */
    { "QuitWithALineComment",
      "create table tq1 (id integer);\n\\quit -- bye\ninsert into tq1 values (1);\n", { "create table tq1" }, {},
      { "(40000)" } },
    { "QuitWithABlockComment",
      "create table tq2 (id integer);\n\\quit /* bye */\ninsert into tq2 values (1);\n", { "create table tq2" }, {},
      { "(40000)" } },
    { "QuitWithASemicolonAndAComment",
      "create table tq3 (id integer);\nquit; -- bye\ninsert into tq3 values (1);\n", { "create table tq3" }, {},
      { "(40000)" } },
    { "ExitWithAComment",
      "create table tq4 (id integer);\nexit // bye\ninsert into tq4 values (1);\n", { "create table tq4" }, {},
      { "(40000)" } },

    /* a connect the classifier refuses, after comment lines: its password is in no error, spool or history */
    { "MalformedConnectsAfterCommentLines",
      "\\spool 'connects.lst'\n/* who\n   logs in */ connect U1 tern7ledger extra;\n"
      "/* quoted\n */ connect U1 \"tern7ledger\";\n/* the\n   branch */ \\xa open 'DSN=VELLUMBASE;UID=U1;PWD=tern7ledger' x\n"
      "\\history\n\\spool off\n",
      {}, { "ERR-42000(40000)", "connect U1" }, { "tern7ledger" }, "connects.lst" },
};

class LineReadingTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P( LineReadingTest, TheLoopReadsEachLineAsTheClassifierDoesWhereverItComesFrom )
{
    const LineCase & sCase = GetParam();

    for( ztqImportRun::Way sWay : { ztqImportRun::kImport, ztqImportRun::kPipe, ztqImportRun::kLoginScript } )
    {
        ztqImportRun sRun;
        ASSERT_TRUE( sRun.Made() );
        const std::string sLog = sRun.Path( "commands.log" );
        ASSERT_TRUE( sRun.Start( { "--log", sLog } ) );
        const std::string sOut = sRun.Run( sCase.mScript, sWay, sCase.mEnvironment );
        const std::vector<std::string> sReceived = StatementsReceived( sLog );

        ASSERT_EQ( sReceived.size(), sCase.mReceived.size() ) << "way " << sWay << "\n" << sOut;
        for( size_t i = 0; i < sReceived.size(); i++ )
        {
            EXPECT_NE( sReceived[i].find( sCase.mReceived[i] ), std::string::npos )
                << "way " << sWay << ": " << sReceived[i];
            for( const std::string & sNotReceived : sCase.mNotReceived )
            {
                EXPECT_EQ( sReceived[i].find( sNotReceived ), std::string::npos )
                    << "way " << sWay << ": " << sReceived[i];
            }
        }
        for( const std::string & sShown : sCase.mShown )
        {
            EXPECT_NE( sOut.find( sShown ), std::string::npos ) << "way " << sWay << "\n" << sOut;
        }
        for( const std::string & sNotShown : sCase.mNotShown )
        {
            EXPECT_EQ( sOut.find( sNotShown ), std::string::npos ) << "way " << sWay << "\n" << sOut;
        }
        if( sCase.mSpool != nullptr )
        {
            std::stringstream sSpooled;
            sSpooled << std::ifstream( sRun.Path( sCase.mSpool ) ).rdbuf();
            EXPECT_NE( sSpooled.str().find( "ERR-42000(40000)" ), std::string::npos ) << "way " << sWay;
            for( const std::string & sNotShown : sCase.mNotShown )
            {
                EXPECT_EQ( sSpooled.str().find( sNotShown ), std::string::npos ) << "way " << sWay << "\n" << sSpooled.str();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P( Lines, LineReadingTest, ::testing::ValuesIn( LINE_CASES ),
                          []( const ::testing::TestParamInfo<LineCase> & aInfo ) { return aInfo.param.mName; } );

} // namespace
