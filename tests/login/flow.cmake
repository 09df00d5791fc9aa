# The whole login journey through the real window against the stand-in.
app_add_test(tst_loginflow LIBS app_shell app_login app_db app_core TIMEOUT 300)
