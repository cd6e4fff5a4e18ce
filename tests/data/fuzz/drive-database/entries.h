/* A hand-written database in smartctl's entry format. */
  { "VERSION: 1.0 test",
    "-", "-",
    "Version information",
    ""
  },
  { "DEFAULT",
    "-", "-",
    "Default settings",
    "-v 1,raw48,Raw_Read_Error_Rate "
    "-v 3,raw16(avg16),Spin_Up_Time "
    "-v 5,raw16(raw16),Reallocated_Sector_Ct "
    "-v 6,raw48,Read_Channel_Margin,HDD "
    "-v 9,raw24(raw8),Power_On_Hours "
    "-v 177,raw48,Wear_Leveling_Count,SSD "
    "-v 190,tempminmax,Airflow_Temperature_Cel "
    "-v 194,tempminmax,Temperature_Celsius " // a comment between literals
    "-v 197,raw48,Current_Pending_Sector"
  },
  { "Example Family", // comment
    "EXAMPLE (A|B)[0-9]+\\.x",
    "1\\.0.*",
    "A firmware warning\n"
    "on two lines.",
    "-v 9,minutes -v 12,raw8 -v 13,raw16 -v 192,hex48:w01234 -v 193,raw24/raw24:z54z10 "
    "-v 194,temp10x -v 195,raw56 -v 196,hex56 -v 197,raw64 -v 198,hex64 -v 199,raw24/raw32 "
    "-v 200,sec2hour -v 201,halfmin2hour -v 202,msec24hour32 -v 203,min2hour,Minutes "
    "-v 197,increasing -v N,raw48:543210,Everything -F xerrorlba"
  },
  { "USB: ; bridge", "0x1234:0x5678", "", "", "-d sat" },
