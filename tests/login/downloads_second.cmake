app_add_test(tst_downloadsecond LIBS app_login app_db TIMEOUT 300)
