app_add_test(tst_qrcodeimage LIBS app_login)
# The screen re-applies the theme on resume, which the shell defines.
app_add_test(tst_qrclass LIBS app_login app_shell app_db app_l10n)
