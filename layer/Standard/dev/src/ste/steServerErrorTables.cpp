/*
 * steServerErrorTables.cpp: message tables of the server-side layers and
 * tools.  Their codes reach this system only inside entries that a server
 * or the location service sends, whole and with their own message, so only
 * the SQLSTATE column is read here (to print such an entry).  A message is
 * kept where it is known and is otherwise empty.
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

/* layer 13, server kernel */
const stlErrorRecord gSteKernelErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13006 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 13007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13008 */
    { STE_SQLSTATE_42S02,    ""                                       },  /* 13009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13014 */
    { STE_SQLSTATE_0U000,    ""                                       },  /* 13015 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13016 */
    { STE_SQLSTATE_0U000,    ""                                       },  /* 13017 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13018 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13019 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13020 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13021 */
    { STE_SQLSTATE_HY004,    ""                                       },  /* 13022 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 13023 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13024 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13025 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13026 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13027 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13028 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13029 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13030 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 13031 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 13032 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13033 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 13034 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13035 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13036 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13037 */
    { STE_SQLSTATE_HYT00,    "Exceeded maximum idle time"             },  /* 13038 */
    { STE_SQLSTATE_HYT00,    "Exceeded maximum query time"            },  /* 13039 */
    { STE_SQLSTATE_08S01,    "Communication link failure"             },  /* 13040 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 13041 */
    { STE_SQLSTATE_08004,    "Server rejected the connection"         },  /* 13042 */
    { STE_SQLSTATE_HY008,    "operation canceled"                     },  /* 13043 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 13044 */
    { STE_SQLSTATE_08004,    ""                                       },  /* 13045 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13046 */
    { STE_SQLSTATE_22003,    ""                                       },  /* 13047 */
    { STE_SQLSTATE_22015,    ""                                       },  /* 13048 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 13049 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13050 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13051 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 13052 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 13053 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 13054 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13055 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13056 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13057 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 13058 */
    { 0, NULL }
};

/* layer 14, storage manager */
const stlErrorRecord gSteStorageManagerErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14005 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14006 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 14007 */
    { STE_SQLSTATE_24000,    ""                                       },  /* 14008 */
    { STE_SQLSTATE_2200H,    ""                                       },  /* 14009 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 14010 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 14011 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 14012 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 14013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14015 */
    { STE_SQLSTATE_23001,    ""                                       },  /* 14016 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14017 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14019 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14020 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14021 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14022 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14023 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14024 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14025 */
    { STE_SQLSTATE_HYT00,    ""                                       },  /* 14026 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14027 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14028 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14029 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 14030 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14031 */
    { STE_SQLSTATE_40001,    ""                                       },  /* 14032 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14033 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14034 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14035 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14036 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14037 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14038 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14039 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14040 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14041 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14042 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14043 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14044 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14045 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14046 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14047 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14048 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14049 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14050 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14051 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14052 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 14053 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14054 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14055 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14056 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14057 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14058 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14059 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14060 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14061 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14062 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14063 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 14064 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 14065 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 14066 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14067 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14068 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14069 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14070 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14071 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14072 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14073 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14074 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14075 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14076 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14077 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14078 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14079 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14080 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14081 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14082 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14083 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14084 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14085 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14086 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14087 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14088 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14089 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14090 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14091 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14092 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14093 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14094 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14095 */
    { STE_SQLSTATE_23001,    ""                                       },  /* 14096 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14097 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14098 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14099 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14100 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14101 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14102 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 14103 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 14104 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14105 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14106 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14107 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14108 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14109 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14110 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14111 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14112 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14113 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14114 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14115 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14116 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14117 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14118 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14119 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14120 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14121 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14122 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 14123 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14124 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 14125 */
    { 0, NULL }
};

/* layer 15, execution library */
const stlErrorRecord gSteExecutionLibraryErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15001 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15002 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15003 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15004 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15005 */
    { STE_SQLSTATE_23000,    ""                                       },  /* 15006 */
    { STE_SQLSTATE_HY090,    ""                                       },  /* 15007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15009 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15010 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 15011 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15012 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15013 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15014 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15015 */
    { STE_SQLSTATE_0Y002,    ""                                       },  /* 15016 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15017 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15018 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15019 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15020 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15021 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15022 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15023 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15024 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 15025 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 15026 */
    { 0, NULL }
};

/* layer 16, SQL processor */
const stlErrorRecord gSteSqlProcessorErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16000 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 16001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16002 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16003 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16004 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16005 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16006 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16007 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16008 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16009 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16010 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16011 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16013 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16014 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16015 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16016 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16017 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16018 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16019 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16020 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16021 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16022 */
    { STE_SQLSTATE_22023,    ""                                       },  /* 16023 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16024 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16025 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16026 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16027 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16028 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16029 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16030 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16031 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16032 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16033 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16034 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16035 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16036 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16037 */
    { STE_SQLSTATE_23000,    ""                                       },  /* 16038 */
    { STE_SQLSTATE_3B000,    ""                                       },  /* 16039 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16040 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16041 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16042 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16043 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16044 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16045 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16046 */
    { STE_SQLSTATE_22003,    ""                                       },  /* 16047 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16048 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16049 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16050 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16051 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16052 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16053 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16054 */
    { STE_SQLSTATE_22004,    ""                                       },  /* 16055 */
    { STE_SQLSTATE_22004,    ""                                       },  /* 16056 */
    { STE_SQLSTATE_23000,    ""                                       },  /* 16057 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16058 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16059 */
    { STE_SQLSTATE_07002,    ""                                       },  /* 16060 */
    { STE_SQLSTATE_22004,    ""                                       },  /* 16061 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16062 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16063 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16064 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16065 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16066 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16067 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16068 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16069 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16070 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16071 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16072 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16073 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16074 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16075 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16076 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16077 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16078 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16079 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 16080 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16081 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16082 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16083 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16084 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16085 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16086 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16087 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16088 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16089 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16090 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16091 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16092 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16093 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16094 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16095 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16096 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16097 */
    { STE_SQLSTATE_07006,    ""                                       },  /* 16098 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16099 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16100 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16101 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16102 */
    { STE_SQLSTATE_3C000,    ""                                       },  /* 16103 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16104 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16105 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 16106 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 16107 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 16108 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16109 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16110 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16111 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16112 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16113 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16114 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16115 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16116 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16117 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16118 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16119 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16120 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16121 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16122 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16123 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16124 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16125 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16126 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16127 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16128 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16129 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16130 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16131 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16132 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16133 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16134 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16135 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16136 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16137 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16138 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16139 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16140 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16141 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16142 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16143 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16144 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16145 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16146 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16147 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16148 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16149 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16150 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16151 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16152 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16153 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16154 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16155 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16156 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16157 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16158 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16159 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16160 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16161 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16162 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16163 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16164 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16165 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16166 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16167 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16168 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16169 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16170 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16171 */
    { STE_SQLSTATE_22003,    ""                                       },  /* 16172 */
    { STE_SQLSTATE_22015,    ""                                       },  /* 16173 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16174 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16175 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16176 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 16177 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 16178 */
    { STE_SQLSTATE_HY109,    ""                                       },  /* 16179 */
    { STE_SQLSTATE_HY109,    ""                                       },  /* 16180 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16181 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16182 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16183 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16184 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16185 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16186 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16187 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16188 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16189 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16190 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16191 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16192 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16193 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16194 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16195 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16196 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16197 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16198 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16199 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16200 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16201 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16202 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16203 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 16204 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16205 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 16206 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16207 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16208 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16209 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16210 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16211 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16212 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16213 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16214 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16215 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16216 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16217 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16218 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16219 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16220 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16221 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16222 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16223 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16224 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16225 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16226 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16227 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16228 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16229 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16230 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16231 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16232 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16233 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16234 */
    { STE_SQLSTATE_2B000,    ""                                       },  /* 16235 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 16236 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16237 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16238 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16239 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16240 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16241 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16242 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 16243 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16244 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16245 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16246 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16247 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16248 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16249 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16250 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16251 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16252 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16253 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16254 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16255 */
    { STE_SQLSTATE_07001,    ""                                       },  /* 16256 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16257 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16258 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16259 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16260 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16261 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16262 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16263 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16264 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16265 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16266 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16267 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16268 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16269 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16270 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16271 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16272 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16273 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16274 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16275 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16276 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16277 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16278 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16279 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16280 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16281 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16282 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16283 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16284 */
    { STE_SQLSTATE_RP000,    ""                                       },  /* 16285 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16286 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16287 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16288 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16289 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16290 */
    { STE_SQLSTATE_40002,    ""                                       },  /* 16291 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16292 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16293 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16294 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16295 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16296 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16297 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16298 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16299 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16300 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16301 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16302 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16303 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16304 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16305 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16306 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16307 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16308 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16309 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16310 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16311 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16312 */
    { STE_SQLSTATE_28000,    ""                                       },  /* 16313 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16314 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16315 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16316 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16317 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16318 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16319 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16320 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16321 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16322 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16323 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16324 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16325 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16326 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16327 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16328 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16329 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16330 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16331 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16332 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16333 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16334 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16335 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16336 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16337 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16338 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16339 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16340 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16341 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 16342 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16343 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16344 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16345 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16346 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16347 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16348 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16349 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16350 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 16351 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16352 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16353 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16354 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16355 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16356 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16357 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16358 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16359 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16360 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16361 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16362 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16363 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16364 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16365 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16366 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16367 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16368 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16369 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16370 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16371 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16372 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16373 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16374 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16375 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16376 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16377 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16378 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16379 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 16380 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16381 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16382 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16383 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16384 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16385 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16386 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16387 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 16388 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16389 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16390 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16391 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 16392 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 16393 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 16394 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 16395 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16396 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16397 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16398 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16399 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16400 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16401 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16402 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16403 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16404 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16405 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16406 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16407 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16408 */
    { STE_SQLSTATE_01000,    ""                                       },  /* 16409 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16410 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16411 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16412 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16413 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16414 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16415 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16416 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16417 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16418 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16419 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 16420 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 16421 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 16422 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16423 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16424 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16425 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16426 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16427 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16428 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16429 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16430 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16431 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16432 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16433 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16434 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16435 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16436 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16437 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16438 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16439 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16440 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16441 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16442 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16443 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16444 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16445 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16446 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 16447 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16448 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16449 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16450 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16451 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16452 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16453 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16454 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16455 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16456 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16457 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16458 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16459 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16460 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16461 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 16462 */
    { 0, NULL }
};

/* layer 17, PSM processor */
const stlErrorRecord gStePsmProcessorErrorTable[] =
{
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17000 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17001 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17002 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17003 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17004 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17005 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17006 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17007 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17008 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17009 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17010 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17011 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17012 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17013 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17014 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17015 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17016 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17017 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17018 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17019 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17020 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17021 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17022 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17023 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17024 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17025 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17026 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17027 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17028 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17029 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17030 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17031 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17032 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17033 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17034 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17035 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17036 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17037 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17038 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17039 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17040 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17041 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17042 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17043 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17044 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17045 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17046 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17047 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17048 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17049 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17050 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17051 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17052 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17053 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17054 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17055 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17056 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17057 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17058 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17059 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17060 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17061 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17062 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17063 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17064 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17065 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17066 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17067 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17068 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17069 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17070 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17071 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17072 */
    { STE_SQLSTATE_2F003,    ""                                       },  /* 17073 */
    { STE_SQLSTATE_2F003,    ""                                       },  /* 17074 */
    { STE_SQLSTATE_2F003,    ""                                       },  /* 17075 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17076 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17077 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17078 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17079 */
    { STE_SQLSTATE_2F002,    ""                                       },  /* 17080 */
    { STE_SQLSTATE_2F000,    ""                                       },  /* 17081 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 17082 */
    { 0, NULL }
};

/* layer 18, session */
const stlErrorRecord gSteSessionErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 18000 */
    { STE_SQLSTATE_HY024,    ""                                       },  /* 18001 */
    { STE_SQLSTATE_HY092,    ""                                       },  /* 18002 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 18003 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 18004 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 18005 */
    { STE_SQLSTATE_08S01,    "Communication link failure"             },  /* 18006 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 18007 */
    { STE_SQLSTATE_HY014,    ""                                       },  /* 18008 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 18009 */
    { STE_SQLSTATE_07009,    ""                                       },  /* 18010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 18011 */
    { STE_SQLSTATE_HY010,    "fetch out of sequence"                  },  /* 18012 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 18013 */
    { 0, NULL }
};

/* layer 21, JDBC */
const stlErrorRecord gSteJdbcErrorTable[] =
{
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21000 */
    { STE_SQLSTATE_46001,    ""                                       },  /* 21001 */
    { STE_SQLSTATE_46110,    ""                                       },  /* 21002 */
    { STE_SQLSTATE_08S01,    ""                                       },  /* 21003 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21004 */
    { STE_SQLSTATE_08003,    ""                                       },  /* 21005 */
    { STE_SQLSTATE_08003,    ""                                       },  /* 21006 */
    { STE_SQLSTATE_08003,    ""                                       },  /* 21007 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21008 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21009 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21010 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 21011 */
    { STE_SQLSTATE_08S01,    ""                                       },  /* 21012 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21013 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21014 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21015 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21016 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21017 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21018 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21019 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21020 */
    { STE_SQLSTATE_22003,    ""                                       },  /* 21021 */
    { STE_SQLSTATE_22026,    ""                                       },  /* 21022 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21023 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 21024 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21025 */
    { STE_SQLSTATE_3B000,    ""                                       },  /* 21026 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21027 */
    { STE_SQLSTATE_24000,    ""                                       },  /* 21028 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21029 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21030 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21031 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21032 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21033 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21034 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21035 */
    { STE_SQLSTATE_HV000,    ""                                       },  /* 21036 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 21037 */
    { 0, NULL }
};

/* layer 23, embedded SQL */
const stlErrorRecord gSteEmbededSqlErrorTable[] =
{
    { STE_SQLSTATE_42000,    ""                                       },  /* 23000 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 23001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23004 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 23005 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 23006 */
    { STE_SQLSTATE_08001,    ""                                       },  /* 23007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23014 */
    { STE_SQLSTATE_IM004,    ""                                       },  /* 23015 */
    { STE_SQLSTATE_IM001,    ""                                       },  /* 23016 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 23017 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 23018 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 23019 */
    { STE_SQLSTATE_HYC00,    ""                                       },  /* 23020 */
    { STE_SQLSTATE_07004,    ""                                       },  /* 23021 */
    { STE_SQLSTATE_07001,    ""                                       },  /* 23022 */
    { STE_SQLSTATE_07001,    ""                                       },  /* 23023 */
    { STE_SQLSTATE_07007,    ""                                       },  /* 23024 */
    { STE_SQLSTATE_07001,    ""                                       },  /* 23025 */
    { STE_SQLSTATE_07001,    ""                                       },  /* 23026 */
    { STE_SQLSTATE_22002,    ""                                       },  /* 23027 */
    { STE_SQLSTATE_07005,    ""                                       },  /* 23028 */
    { STE_SQLSTATE_08003,    ""                                       },  /* 23029 */
    { STE_SQLSTATE_34000,    ""                                       },  /* 23030 */
    { STE_SQLSTATE_08002,    ""                                       },  /* 23031 */
    { STE_SQLSTATE_08002,    ""                                       },  /* 23032 */
    { 0, NULL }
};

/* layer 25, server library */
const stlErrorRecord gSteServerLibraryErrorTable[] =
{
    { STE_SQLSTATE_0A000,    ""                                       },  /* 25000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25002 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 25003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25006 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 25007 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 25008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 25010 */
    { 0, NULL }
};

/* layer 41, precompiler velpec */
const stlErrorRecord gSteVelPecErrorTable[] =
{
    { STE_SQLSTATE_42000,    ""                                       },  /* 41000 */
    { STE_SQLSTATE_0A000,    ""                                       },  /* 41001 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41002 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41003 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41004 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41005 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 41007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 41008 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41009 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41010 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41011 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41012 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41013 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41014 */
    { STE_SQLSTATE_07004,    ""                                       },  /* 41015 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41016 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41017 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41018 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41019 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41020 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41021 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41022 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41023 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41024 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41025 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41026 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41027 */
    { STE_SQLSTATE_42000,    ""                                       },  /* 41028 */
    { 0, NULL }
};

/* layer 42, loader velloader */
const stlErrorRecord gSteVelLoaderErrorTable[] =
{
    { STE_SQLSTATE_RD000,    ""                                       },  /* 42000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42009 */
    { STE_SQLSTATE_08S01,    ""                                       },  /* 42010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42015 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42016 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42017 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42019 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42020 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 42021 */
    { 0, NULL }
};

/* layer 44, master process velmaster */
const stlErrorRecord gSteVelMasterErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 44007 */
    { 0, NULL }
};

/* layer 45, listener vellistener */
const stlErrorRecord gSteVelListenerErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45003 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 45004 */
    { STE_SQLSTATE_08004,    ""                                       },  /* 45005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 45013 */
    { 0, NULL }
};

/* layer 46, replication tool Sirocco */
const stlErrorRecord gSteSiroccoErrorTable[] =
{
    { STE_SQLSTATE_RD000,    ""                                       },  /* 46000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46015 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46016 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46017 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46019 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46020 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46021 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46022 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46023 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46024 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46025 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46026 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46027 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46028 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46029 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46030 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46031 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46032 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46033 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46034 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46035 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46036 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46037 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46038 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46039 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46040 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46041 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46042 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46043 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46044 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46045 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46046 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46047 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46048 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46049 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46050 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46051 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46052 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46053 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46054 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46055 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46056 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46057 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46058 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 46059 */
    { 0, NULL }
};

/* layer 47, log-mirroring service LogShadow */
const stlErrorRecord gSteLogShadowErrorTable[] =
{
    { STE_SQLSTATE_RD000,    ""                                       },  /* 47000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47015 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47016 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47017 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47019 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47020 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47021 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 47022 */
    { 0, NULL }
};

/* layer 48, replication monitor Sirmon */
const stlErrorRecord gSteSirmonErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48001 */
    { STE_SQLSTATE_RD000,    ""                                       },  /* 48002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48015 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48016 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48017 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 48019 */
    { 0, NULL }
};

/* layer 49, server component velserver */
const stlErrorRecord gSteVelServerErrorTable[] =
{
    { 0, NULL }
};

/* layer 50, dispatcher veldispatcher */
const stlErrorRecord gSteVelDispatcherErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 50000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 50001 */
    { 0, NULL }
};

/* layer 51, balancer velbalancer */
const stlErrorRecord gSteVelBalancerErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 51000 */
    { 0, NULL }
};

/* layer 52, server communication */
const stlErrorRecord gSteServerCommunicationErrorTable[] =
{
    { STE_SQLSTATE_08S01,    "Communication link failure"             },  /* 52000 */
    { STE_SQLSTATE_08000,    ""                                       },  /* 52001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 52002 */
    { 0, NULL }
};

/* layer 53, synchronisation tool velsyncher */
const stlErrorRecord gSteVelSyncherErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 53000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 53001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 53002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 53003 */
    { 0, NULL }
};

/* layer 56, cluster */
const stlErrorRecord gSteClusterErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56005 */
    { STE_SQLSTATE_40000,    ""                                       },  /* 56006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56007 */
    { STE_SQLSTATE_40000,    ""                                       },  /* 56008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56009 */
    { STE_SQLSTATE_40000,    ""                                       },  /* 56010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56012 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56013 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56015 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56016 */
    { STE_SQLSTATE_40000,    ""                                       },  /* 56017 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56018 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56019 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56020 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 56021 */
    { 0, NULL }
};

/* layer 57, cluster server */
const stlErrorRecord gSteCServerErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 57000 */
    { 0, NULL }
};

/* layer 58, cluster dispatcher */
const stlErrorRecord gSteCDispatcherErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 58011 */
    { 0, NULL }
};

/* layer 59, logger vellogger */
const stlErrorRecord gSteVelLoggerErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 59000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 59001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 59002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 59003 */
    { STE_SQLSTATE_22000,    ""                                       },  /* 59004 */
    { 0, NULL }
};

/* layer 60, location service vellocator */
const stlErrorRecord gSteVelLocatorErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60008 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60009 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60010 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60011 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60012 */
    { STE_SQLSTATE_HY000,    "Not exist node information - '%s'"      },  /* 60013 */
    { STE_SQLSTATE_HY000,    "Exceeded response time for failover."   },  /* 60014 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 60015 */
    { 0, NULL }
};

/* layer 61, locator-control tool velloctl */
const stlErrorRecord gSteVelLoctlErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 61005 */
    { 0, NULL }
};

/* layer 62, monitor velmon */
const stlErrorRecord gSteVelMonErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 62000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 62001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 62002 */
    { 0, NULL }
};

/* layer 63, agent velagent */
const stlErrorRecord gSteVelAgentErrorTable[] =
{
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63000 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63001 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63002 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63003 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63004 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63005 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63006 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63007 */
    { STE_SQLSTATE_HY000,    ""                                       },  /* 63008 */
    { 0, NULL }
};
