// Entry file that the Android glue calls; the application object is created here.
