app_add_test(tst_deviceregistry LIBS app_login app_db app_intake)
app_add_test(tst_rightslogout LIBS app_shell app_db)
