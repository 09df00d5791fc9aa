app_add_test(tst_pusherclient LIBS app_core Qt6::WebSockets)
app_add_test(tst_renewal LIBS app_login app_shell app_upload app_db app_core)
app_add_test(tst_loginroads LIBS app_login app_shell app_db app_core TIMEOUT 300)
