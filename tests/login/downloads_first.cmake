app_add_test(tst_downloadfirst LIBS app_login app_shell app_db app_core TIMEOUT 300)
