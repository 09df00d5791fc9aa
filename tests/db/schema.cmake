app_add_test(tst_schema LIBS app_db)
app_add_test(tst_upgrade LIBS app_db)
app_add_test(tst_uploads LIBS app_db)
app_add_test(tst_saveprotocol LIBS app_db)
